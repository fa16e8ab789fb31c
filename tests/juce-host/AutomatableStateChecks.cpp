/*
 * Checks that values set through JUCE survive saving and restoring. One instance lives through all
 * rounds: in each, its automatable parameters get random values, it processes a short stretch, and
 * its state goes into a newly created instance whose values are compared by parameter index.
 * Differences are noted as they occur and counted, and a single expectation at the end gives the
 * verdict.
 */
#include "AutomatableStateChecks.h"

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace JuceHost {

namespace {

// Rounds of random values; a fixed seed gives every run the same values.
constexpr int kRounds = 12;
constexpr std::mt19937::result_type kSeed = 1301;

// A value a host could set: one of the steps of a stepped parameter, anything in 0..1 otherwise.
float randomValue(const juce::AudioProcessorParameter& parameter, std::mt19937& random)
{
    const int steps = parameter.getNumSteps();
    // Step k of n lies at k / (n - 1): six steps give 0, 0.2, 0.4, 0.6, 0.8 and 1. Values between
    // steps might be snapped and then look like a failed restore. At least two steps are needed,
    // or the division would be by zero.
    if (parameter.isDiscrete() && steps >= 2)
        return float(std::uniform_int_distribution<int>(0, steps - 1)(random)) / float(steps - 1);
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
}

}  // namespace

void checkAutomatableValuesSurviveRestore(CheckLog& log, juce::AudioPluginFormat& format,
                                          const juce::PluginDescription& description)
{
    auto saved = createInstance(log, format, description);
    if (saved == nullptr)
        return;
    const auto& parameters = saved->getParameters();
    juce::StringArray automatable;
    for (auto* parameter : parameters)
        if (parameter->isAutomatable())
            automatable.add(parameter->getName(64));
    // The exact text fixes names and order, so a parameter added, renamed or no longer automatable
    // fails here and cannot quietly drop out of the rounds below.
    log.expect(automatable.joinIntoString(", ") == "X, Y, NFC, Scale GUI, Bypass",
               "JUCE offers " + juce::String(automatable.size()) + " parameters for automation: "
                   + automatable.joinIntoString(", "));

    saved->setNonRealtime(true);
    saved->prepareToPlay(kSampleRate, kBlockSize);
    SineRender render(saved->getTotalNumOutputChannels());
    std::mt19937 random(kSeed);
    int compared = 0;
    int differing = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Holds each index with the value asked for, so the restored value is compared with the
        // request and not with what the saved instance reports.
        std::vector<std::pair<int, float>> setValues;
        for (int i = 0; i < parameters.size(); ++i) {
            if (!parameters[i]->isAutomatable())
                continue;
            const float value = randomValue(*parameters[i], random);
            parameters[i]->setValueNotifyingHost(value);
            setValues.emplace_back(i, value);
        }
        // The host goes on processing: the plug-in's processing takes the changes with the next block.
        render.run(*saved, 0.05);
        juce::MemoryBlock state;
        saved->getStateInformation(state);

        // A new instance per round starts on its defaults, so no value from an earlier round can
        // hide one that is missing from the state.
        auto restored = createInstance(log, format, description);
        if (restored == nullptr)
            return;
        restored->setStateInformation(state.getData(), int(state.getSize()));
        for (const auto& [index, value] : setValues) {
            const float restoredValue = restored->getParameters()[index]->getValue();
            ++compared;
            if (std::abs(restoredValue - value) >= kValueTolerance) {
                log.note("round " + juce::String(round) + ": " + parameters[index]->getName(64) + " set to "
                         + juce::String(value, 6) + ", restored as " + juce::String(restoredValue, 6));
                ++differing;
            }
        }
    }
    saved->releaseResources();
    // Without compared > 0 the check would pass when nothing is automatable. The five parameters
    // expected above give 5 x 12 = 60 comparisons.
    log.expect(compared > 0 && differing == 0,
               juce::String(compared) + " automatable values set at random in " + juce::String(kRounds)
                   + " rounds read back the same from a fresh instance restored from the saved state ("
                   + juce::String(differing) + " differ)");
}

}  // namespace JuceHost
