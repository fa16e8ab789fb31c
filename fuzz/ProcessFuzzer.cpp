// Fuzzes the processing calls through the loaded bundle: the input is read as a sequence of host
// calls on one fresh instance: bus proposals and activations, setupProcessing, setActive and
// setProcessing in any order, process with any block length up to the set-up maximum, any
// channel counts, automation points, events and process context, controller edits, and state
// saved and restored between blocks. Nothing may crash, whatever the order.
#include "FuzzBundle.h"

#include "public.sdk/source/common/memorystream.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "EventList.h"
#include "ParameterChanges.h"
#include "ReservedIDs.h"
#include "VelmoraParameters.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Also the fixed stride of a channel's slice in the sample stores, so a block of any allowed
// length fits. Raising it grows both stores, which the constructor sizes from it.
constexpr int32 kMaxFrames = 1024;
constexpr int32 kMaxChannels = 18;  // one more than the widest bus, and then some
constexpr int32 kMaxBuses = 2;
// Bounds the time one input can take; a short input ends sooner, when its bytes run out.
constexpr int kMaxCalls = 48;

const SpeakerArrangement kArrangements[] = {
    SpeakerArr::kEmpty,           SpeakerArr::kMono,           SpeakerArr::kStereo,
    SpeakerArr::kAmbi1stOrderACN, SpeakerArr::kAmbi2cdOrderACN, SpeakerArr::kAmbi3rdOrderACN,
    SpeakerArr::k51,              SpeakerArr::k71Music,
};

// The plug-in's parameters, its reserved IDs and their neighbours, and IDs nothing has.
const ParamID kParameterIDs[] = {ControlID::kX, ControlID::kY, ControlID::kNFC, ControlID::kScaleGUI, kBypassParamID, 1000, 1001, 1064, 1127, 1128, 1129, 1130,
                                 1886548852, 0, 1, 7, 999, 0x20001, 0xffffffff};

// The sample rates a host may set up, and those setupProcessing must refuse.
const double kSampleRates[] = {44100.0, 48000.0, 96000.0, 192000.0, 22050.0, 8000.0, 1.0, 768000.0,
                               0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()};

// Sample values with their odd members; every block mixes them with plain noise.
const float kOddSamples[] = {0.0f,
                             -0.0f,
                             1.0f,
                             -1.0f,
                             1e30f,
                             -1e30f,
                             std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};

// Holds one instance and the set-up it last accepted, and turns input bytes into calls on it. Each
// draw takes bytes from the same provider, so adding, removing or reordering draws changes what
// existing corpus inputs do.
class Session {
public:
    // Members initialise in the order they are declared, not the order listed here: plugin must
    // stay declared before the three pointers taken from it, and samples32 before samples64, which
    // copies its size. Each store holds 2 directions * 2 buses * 18 channels * 1024 frames = 73728
    // samples.
    explicit Session(FuzzedDataProvider& input)
        : input(input), plugin(VelmoraFuzz::FuzzBundle::get().newInstance()), component(plugin->component()),
          processor(plugin->processor()), controller(plugin->controller()),
          samples32(static_cast<size_t>(2 * kMaxBuses * kMaxChannels * kMaxFrames)),
          samples64(samples32.size()), inputChanges(8, 8), outputChanges(8, 8), events(16)
    {
    }

    // Runs while the members are still alive, so the interface pointers are good here. Both calls
    // are made whatever state the sequence left, even if the instance was never activated.
    ~Session()
    {
        // Back down as a host closing the project does; the instance terminates with the session.
        processor->setProcessing(false);
        component->setActive(false);
    }

    void run()
    {
        // An exhausted provider keeps returning the lowest value of a range, so without the byte
        // check the loop would go on making empty bus proposals (case 0) up to the limit.
        for (int call = 0; call < kMaxCalls && input.remaining_bytes() > 0; ++call) {
            // Processing has two of the ten values, so it comes up twice as often as any other
            // call.
            switch (input.ConsumeIntegralInRange<int>(0, 9)) {
            case 0: proposeBuses(); break;
            case 1: setUp(); break;
            case 2: component->setActive(input.ConsumeBool()); break;
            case 3: processor->setProcessing(input.ConsumeBool()); break;
            case 4:
            case 5: process(); break;
            case 6: editFromController(); break;
            case 7: saveAndRestore(); break;
            case 8:
                component->activateBus(input.ConsumeBool() ? kAudio : kEvent, input.ConsumeBool() ? kInput : kOutput,
                                       input.ConsumeIntegralInRange<int32>(-1, 2), input.ConsumeBool());
                break;
            case 9: askAboutBuses(); break;
            }
        }
    }

private:
    // One draw in sixteen gives 64 raw bits, which may name a speaker set no format has; the rest
    // come from the table, so that proposals often are layouts a plug-in knows.
    SpeakerArrangement anyArrangement()
    {
        if (input.ConsumeIntegralInRange<int>(0, 15) == 0)
            return input.ConsumeIntegral<uint64_t>();
        return input.PickValueInArray(kArrangements);
    }

    // The answer is dropped, as refusal is a fair reply. Entries past a count stay unset, and only
    // the counts tell the plug-in how many to read. The buffers process() passes later do not
    // follow what was agreed here.
    void proposeBuses()
    {
        SpeakerArrangement in[kMaxBuses], out[kMaxBuses];
        const int32 inCount = input.ConsumeIntegralInRange<int32>(0, kMaxBuses);
        const int32 outCount = input.ConsumeIntegralInRange<int32>(0, kMaxBuses);
        for (int32 i = 0; i < inCount; ++i)
            in[i] = anyArrangement();
        for (int32 i = 0; i < outCount; ++i)
            out[i] = anyArrangement();
        processor->setBusArrangements(in, inCount, out, outCount);
    }

    void setUp()
    {
        ProcessSetup setup{};
        setup.processMode = input.ConsumeIntegralInRange<int32>(kRealtime, kOffline);
        setup.symbolicSampleSize = input.ConsumeBool() ? kSample32 : kSample64;
        setup.maxSamplesPerBlock = input.ConsumeIntegralInRange<int32>(1, kMaxFrames);
        setup.sampleRate = input.PickValueInArray(kSampleRates);
        // Only an accepted set-up is kept. If 64 frames at a rate of 0 are refused after 256 at
        // 48000 were accepted, later blocks still go up to 256 frames at 48000.
        if (processor->setupProcessing(setup) == kResultOk)
            current = setup;
    }

    // One direction and index serve both queries, and -1 is never a valid index. The replies are
    // dropped: the calls only have to return.
    void askAboutBuses()
    {
        const BusDirection direction = input.ConsumeBool() ? kInput : kOutput;
        const int32 index = input.ConsumeIntegralInRange<int32>(-1, 2);
        SpeakerArrangement arrangement = 0;
        processor->getBusArrangement(direction, index, arrangement);
        BusInfo info{};
        component->getBusInfo(input.ConsumeBool() ? kAudio : kEvent, direction, index, info);
        processor->canProcessSampleSize(input.ConsumeBool() ? kSample32 : kSample64);
        processor->getLatencySamples();
        processor->getTailSamples();
    }

    // Gives finite numbers only, and editFromController() relies on that for its conversions; NaN
    // and infinities belong in anyPointValue(). Exactly 0 and exactly 1 get an eighth of the draws
    // each, because a random fraction would seldom hit the ends.
    ParamValue anyNormalisedValue()
    {
        switch (input.ConsumeIntegralInRange<int>(0, 7)) {
        case 0: return 0.0;
        case 1: return 1.0;
        // Values outside 0..1 that a careless host may send.
        case 2: return input.ConsumeFloatingPointInRange<double>(-2.0, 3.0);
        default: return input.ConsumeProbability<double>();
        }
    }

    // Fills busCount buses and points them at slices of the sample stores. The caller passes the
    // same used to the input and output calls, so no two channels of a block share memory. The
    // inputs flag also picks the half of the pointer tables: 1 for inputs, 0 for outputs.
    void fillAudio(AudioBusBuffers* buses, int32 busCount, int32 frames, bool inputs, size_t& used)
    {
        const bool wide = current.symbolicSampleSize == kSample64;
        // One 32-bit seed stands for all the samples of this call, which leaves the input's bytes
        // for choosing calls; the same input still replays the same samples.
        uint32_t noise = input.ConsumeIntegral<uint32_t>();
        const bool odd = input.ConsumeIntegralInRange<int>(0, 7) == 0;
        for (int32 b = 0; b < busCount; ++b) {
            const int32 channels = input.ConsumeIntegralInRange<int32>(0, kMaxChannels);
            buses[b] = AudioBusBuffers{};
            buses[b].numChannels = channels;
            // The flags say all silent or none silent without regard to the samples written below,
            // so a channel marked silent may well hold noise.
            buses[b].silenceFlags = input.ConsumeBool() ? ~uint64_t(0) : 0;
            // Now and then a channel has no buffer: an input reads as silence, an output is skipped.
            const int32 missing = input.ConsumeIntegralInRange<int32>(-8 * channels - 1, channels - 1);
            for (int32 c = 0; c < channels; ++c) {
                float* at32 = samples32.data() + used;
                double* at64 = samples64.data() + used;
                // Moves on by the full stride even for a short block, so the offset depends only
                // on the number of channels placed so far.
                used += static_cast<size_t>(kMaxFrames);
                pointers32[inputs][b][c] = at32;
                pointers64[inputs][b][c] = at64;
                for (int32 i = 0; i < frames; ++i) {
                    noise = noise * 1664525u + 1013904223u;
                    // Read as signed and scaled by 2^-31, the noise covers -1 to 1: 0x40000000
                    // gives 0.5 and 0x80000000 gives -1. Output buffers start at 7, outside that
                    // range, instead of silence.
                    float value = inputs ? static_cast<float>(static_cast<int32_t>(noise)) * 0x1p-31f : 7.0f;
                    // In an odd block about one sample in sixteen is replaced. The top four bits
                    // decide and bits from 8 up choose: noise 0x00000300 passes the test and picks
                    // entry 3, which is -1.
                    if (odd && (noise >> 28) == 0)
                        value = kOddSamples[(noise >> 8) % (sizeof kOddSamples / sizeof *kOddSamples)];
                    at32[i] = value;
                    at64[i] = value;
                }
            }
            // The draw is negative about eight times in nine. With 2 channels it runs from -17 to
            // 1, so 2 of its 19 values name a channel; with none it can only be -1, and nothing is
            // removed.
            if (missing >= 0) {
                pointers32[inputs][b][missing] = nullptr;
                pointers64[inputs][b][missing] = nullptr;
            }
            if (wide)
                buses[b].channelBuffers64 = pointers64[inputs][b];
            else
                buses[b].channelBuffers32 = pointers32[inputs][b];
        }
    }

    // The offsets run from -1 to frames, one step outside the block at each end: for 64 frames, -1
    // and 64 are both out. Points are not sorted by offset, and two rounds may pick the same ID.
    void addChanges(int32 frames)
    {
        inputChanges.clear();
        const int queues = input.ConsumeIntegralInRange<int>(0, 4);
        for (int q = 0; q < queues; ++q) {
            const ParamID id = input.PickValueInArray(kParameterIDs);
            const int points = input.ConsumeIntegralInRange<int>(0, 4);
            for (int p = 0; p < points; ++p)
                inputChanges.addChange(id, input.ConsumeIntegralInRange<int32>(-1, frames), anyPointValue());
        }
    }

    // An automation point may also be no number at all: processing must ignore it.
    ParamValue anyPointValue()
    {
        // Three draws in sixteen are not finite; the other thirteen go on to the ordinary values,
        // some of which lie outside 0..1.
        switch (input.ConsumeIntegralInRange<int>(0, 15)) {
        case 0: return std::numeric_limits<double>::quiet_NaN();
        case 1: return std::numeric_limits<double>::infinity();
        case 2: return -std::numeric_limits<double>::infinity();
        default: return anyNormalisedValue();
        }
    }

    // Events are added in the order drawn, not by offset, and pitches reach one step past each end
    // of 0..127.
    void addEvents(int32 frames)
    {
        events.clear();
        const int count = input.ConsumeIntegralInRange<int>(0, 6);
        for (int e = 0; e < count; ++e) {
            Event event{};
            event.busIndex = input.ConsumeIntegralInRange<int32>(0, 1);
            event.sampleOffset = input.ConsumeIntegralInRange<int32>(-1, frames);
            switch (input.ConsumeIntegralInRange<int>(0, 3)) {
            case 0:
                event.type = Event::kNoteOnEvent;
                event.noteOn.channel = input.ConsumeIntegralInRange<int16>(0, 15);
                event.noteOn.pitch = input.ConsumeIntegralInRange<int16>(-1, 128);
                event.noteOn.velocity = static_cast<float>(input.ConsumeProbability<double>());
                break;
            case 1:
                event.type = Event::kNoteOffEvent;
                event.noteOff.channel = input.ConsumeIntegralInRange<int16>(0, 15);
                event.noteOff.pitch = input.ConsumeIntegralInRange<int16>(-1, 128);
                break;
            case 2:
                event.type = Event::kPolyPressureEvent;
                event.polyPressure.pitch = input.ConsumeIntegralInRange<int16>(-1, 128);
                event.polyPressure.pressure = static_cast<float>(input.ConsumeProbability<double>());
                break;
            default:
                event.type = Event::kLegacyMIDICCOutEvent;
                // Any byte is allowed, as VST 3 numbers aftertouch and pitch bend above the 127
                // ordinary MIDI controllers.
                event.midiCCOut.controlNumber = input.ConsumeIntegral<uint8>();
                event.midiCCOut.channel = input.ConsumeIntegralInRange<int8>(0, 15);
                event.midiCCOut.value = input.ConsumeIntegralInRange<int8>(0, 127);
                event.midiCCOut.value2 = input.ConsumeIntegralInRange<int8>(0, 127);
                break;
            }
            events.addEvent(event);
        }
    }

    // Builds one block from the last accepted set-up and passes it on whether or not the instance
    // is active or processing. Zero frames is a legal length: hosts use it to pass parameter
    // changes without audio.
    void process()
    {
        // A host never passes more frames than it set up for.
        const int32 frames = input.ConsumeIntegralInRange<int32>(0, current.maxSamplesPerBlock);
        AudioBusBuffers inputs[kMaxBuses], outputs[kMaxBuses];
        const int32 inputBuses = input.ConsumeIntegralInRange<int32>(0, kMaxBuses);
        const int32 outputBuses = input.ConsumeIntegralInRange<int32>(0, kMaxBuses);
        // Shared by the two calls below; resetting it between them would lay the outputs over the
        // inputs.
        size_t used = 0;
        fillAudio(inputs, inputBuses, frames, true, used);
        fillAudio(outputs, outputBuses, frames, false, used);
        addChanges(frames);
        addEvents(frames);
        outputChanges.clear();

        ProcessContext context{};
        // These bits say which context fields are valid, so any mix of present and absent fields
        // can occur. Tempo and both parts of the time signature may be zero.
        context.state = input.ConsumeIntegral<uint32>();
        context.sampleRate = current.sampleRate;
        context.projectTimeSamples = input.ConsumeIntegral<int64>();
        context.tempo = input.ConsumeFloatingPointInRange<double>(0.0, 999.0);
        context.timeSigNumerator = input.ConsumeIntegralInRange<int32>(0, 32);
        context.timeSigDenominator = input.ConsumeIntegralInRange<int32>(0, 32);
        context.projectTimeMusic = input.ConsumeFloatingPointInRange<double>(-1e6, 1e6);

        ProcessData data{};
        data.processMode = current.processMode;
        data.symbolicSampleSize = current.symbolicSampleSize;
        data.numSamples = frames;
        data.numInputs = inputBuses;
        data.numOutputs = outputBuses;
        // With no buses the array is unset, so a null pointer goes with the zero count.
        data.inputs = inputBuses ? inputs : nullptr;
        data.outputs = outputBuses ? outputs : nullptr;
        // Each optional list can be absent: the input lists about one time in eight, the output
        // changes and the context half the time. Once the bytes run out, all four are null.
        data.inputParameterChanges = input.ConsumeIntegralInRange<int>(0, 7) ? &inputChanges : nullptr;
        data.outputParameterChanges = input.ConsumeBool() ? &outputChanges : nullptr;
        data.inputEvents = input.ConsumeIntegralInRange<int>(0, 7) ? &events : nullptr;
        data.processContext = input.ConsumeBool() ? &context : nullptr;
        processor->process(data);
    }

    void editFromController()
    {
        const ParamID id = input.PickValueInArray(kParameterIDs);
        // The controller refuses a value that is not a number.
        controller->setParamNormalized(id, input.ConsumeBool() ? std::numeric_limits<double>::quiet_NaN() : 0.5);
        // Conversions get numbers only until they refuse NaN as well: the list parameter's
        // conversion turns NaN into an integer today, which is undefined.
        const ParamValue value = anyNormalisedValue();
        controller->setParamNormalized(id, value);
        // Zeroed so that the parse below gets a terminated string even if the conversion fails and
        // writes nothing, as it may for an ID the controller does not have.
        String128 text{};
        controller->getParamStringByValue(id, value, text);
        ParamValue back = 0.0;
        controller->getParamValueByString(id, text, back);
        controller->normalizedParamToPlain(id, value);
        controller->plainParamToNormalized(id, controller->normalizedParamToPlain(id, value));
    }

    void saveAndRestore()
    {
        MemoryStream saved;
        if (component->getState(&saved) != kResultOk)
            return;
        // Saving leaves the position at the end of the stream, where setState would find nothing
        // to read. The second rewind below does the same for the controller, after the component
        // has read.
        saved.seek(0, IBStream::kIBSeekSet, nullptr);
        component->setState(&saved);
        saved.seek(0, IBStream::kIBSeekSet, nullptr);
        controller->setComponentState(&saved);
    }

    // A reference: the provider must outlive the session, so it is declared first where both are
    // made.
    FuzzedDataProvider& input;
    std::unique_ptr<VST3Host::HostedPlugin> plugin;
    IComponent* component;
    IAudioProcessor* processor;
    IEditController* controller;
    // Used by process() until a set-up is accepted, so a block drawn before any setUp() has at
    // most 512 frames of 32-bit samples.
    ProcessSetup current{kRealtime, kSample32, 512, 48000.0};

    // Never resized after construction, because the pointer tables below hold addresses inside
    // them.
    std::vector<float> samples32;
    std::vector<double> samples64;
    // Indexed by direction (1 for inputs), bus, then channel. They are members because the bus
    // structures keep only a pointer to a row, which must last until process() returns.
    float* pointers32[2][kMaxBuses][kMaxChannels]{};
    double* pointers64[2][kMaxBuses][kMaxChannels]{};
    VST3Host::ParameterChanges inputChanges;
    VST3Host::ParameterChanges outputChanges;
    VST3Host::EventList events;
};

}  // namespace

// Each input gets its own session, so no instance state carries over from one input to the next;
// only the loaded module and its host objects remain.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    Session session(input);
    session.run();
    return 0;
}
