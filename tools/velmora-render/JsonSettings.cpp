/*
 * Turns one JSON object into a struct of optional settings, where a key that is absent leaves its
 * member empty. An ObjectReader first checks every key of the object against the list allowed for
 * its kind, then typed readers fetch one setting each and report a wrong type through the
 * RuleContext. Sources and jobs share the reading of the source settings, so a job takes them
 * beside its own.
 */
#include "JsonSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace VelmoraRender {

namespace {

using nlohmann::json;

// Built once, on the first call, and handed out by reference. A setting added to a job has to be
// listed here as well as read in readGivenRender: without the first its key is refused as unknown,
// without the second it is accepted and ignored.
const std::vector<Setting>& jobSettings()
{
    static const std::vector<Setting> settings = [] {
        std::vector<Setting> all = sourceSettings();
        for (Setting s : {Setting::scene, Setting::output, Setting::order, Setting::block, Setting::norm, Setting::fuma,
                          Setting::subtype, Setting::state, Setting::saveState, Setting::plot, Setting::binaural,
                          Setting::hrtf, Setting::decoder, Setting::covariance, Setting::name})
            all.push_back(s);
        return all;
    }();
    return settings;
}

// Keeps references to the entry and the context, so both must outlive it; here it lives only
// within one read function.
class ObjectReader {
public:
    ObjectReader(const json& entry, const RuleContext& context, const std::vector<Setting>& allowed)
        : entry_(entry), context_(context)
    {
        // Checked before the keys, because an array would otherwise present its indexes as keys.
        if (!entry.is_object())
            context.fail("must be an object");
        std::vector<std::string> keys;
        for (Setting s : allowed)
            keys.push_back(fileKey(s));
        // Runs in the constructor, so an unknown key is reported before any value is looked at.
        // The suggestion comes only from the keys allowed for this kind of object.
        for (const auto& item : entry.items()) {
            if (settingOfKey(item.key(), allowed))
                continue;
            const std::string meant = nearestSpelling(item.key(), keys);
            context.fail("unknown key \"" + item.key() + "\"" + (meant.empty() ? "" : " (did you mean \"" + meant + "\"?)"));
        }
    }

    // Null means the key is absent. A key given as JSON null is found, and then fails the type
    // check of whichever reader asked for it.
    const json* find(Setting setting) const
    {
        const auto found = entry_.find(fileKey(setting));
        return found == entry_.end() ? nullptr : &*found;
    }

    // Whole numbers are accepted here too, so 3 reads as 3.0; an infinite or NaN value is refused.
    void number(Setting setting, std::optional<double>& into) const
    {
        if (const json* value = find(setting)) {
            if (!value->is_number() || !std::isfinite(value->get<double>()))
                context_.fail(context_.name(setting) + " must be a number");
            into = value->get<double>();
        }
    }

    // The number's JSON type decides, not its value: 2 passes, while 2.0 is held as floating point
    // and is refused.
    void whole(Setting setting, std::optional<long long>& into) const
    {
        if (const json* value = find(setting)) {
            if (!value->is_number_integer())
                context_.fail(context_.name(setting) + " must be a whole number");
            // Unsigned values beyond a long long read as its largest, which every range refuses.
            into = value->is_number_unsigned() && value->get<unsigned long long>() > 0x7fffffffffffffffULL
                       ? 0x7fffffffffffffffLL
                       : value->get<long long>();
        }
    }

    void flag(Setting setting, std::optional<bool>& into) const
    {
        if (const json* value = find(setting)) {
            if (!value->is_boolean())
                context_.fail(context_.name(setting) + " must be true or false");
            into = value->get<bool>();
        }
    }

    // `what` ends the message, as in "must be a file name".
    void text(Setting setting, std::optional<std::string>& into, const char* what) const
    {
        if (const json* value = find(setting)) {
            if (!value->is_string())
                context_.fail(context_.name(setting) + " must be " + what);
            into = value->get<std::string>();
        }
    }

    void source(GivenSource& given) const
    {
        text(Setting::file, given.file, "a file name");
        whole(Setting::channel, given.channel);
        flag(Setting::mix, given.mix);
        number(Setting::gain, given.gainDb);
        number(Setting::x, given.x);
        number(Setting::y, given.y);
        text(Setting::path, given.path, "a file name");
        number(Setting::orbit, given.orbit);
        number(Setting::radius, given.radius);
    }

private:
    const json& entry_;
    const RuleContext& context_;
};

}  // namespace

// Only source keys are allowed, so a job's key such as "output" fails here as unknown.
GivenSource readGivenSource(const json& entry, const RuleContext& context)
{
    const ObjectReader read(entry, context, sourceSettings());
    GivenSource given;
    read.source(given);
    return given;
}

GivenRender readGivenRender(const json& entry, const RuleContext& context)
{
    const ObjectReader read(entry, context, jobSettings());
    GivenRender given;
    read.source(given.source);
    read.text(Setting::scene, given.scene, "a file name");
    read.text(Setting::output, given.output, "a file name");
    read.whole(Setting::order, given.order);
    read.whole(Setting::block, given.block);
    read.text(Setting::norm, given.norm, "a text");
    read.flag(Setting::fuma, given.fuma);
    read.text(Setting::subtype, given.subtype, "a text");
    // The list holds pointers because its elements are copies; writing through them reaches the
    // members of `given`.
    for (auto [setting, into] : {std::pair{Setting::state, &given.state}, {Setting::saveState, &given.saveState},
                                 {Setting::plot, &given.plot}, {Setting::binaural, &given.binaural},
                                 {Setting::hrtf, &given.hrtf}})
        read.text(setting, *into, "a file name");
    read.text(Setting::decoder, given.decoder, "a text");
    read.flag(Setting::covariance, given.covariance);
    read.text(Setting::name, given.name, "a text");
    return given;
}

}  // namespace VelmoraRender
