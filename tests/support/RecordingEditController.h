// RecordingEditController: the host adapter's edit controller as the GUI connector reaches it
// (IEditControllerConnector), standing in for it in the framework's and the GUI's tests. It keeps
// a normalised value per parameter ID, with a linear plain range (a list has steps: its plain
// value is the index), and logs every call as "set 2 0.5", "begin 2", "perform 2 0.5", "end 2".
// `changed` is told of every value set, as the adapter's forwarders tell the editor. Test code;
// one thread.
#pragma once

#include "GUIInterfaces.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

class RecordingEditController : public IEditControllerConnector {
public:
    struct Parameter {
        double normalized = 0.0;
        double minPlain = 0.0;
        double maxPlain = 1.0;
        int steps = 0;  // a list of steps + 1 entries when above 0
    };

    void setParameterNormalized(uint32_t id, double value) override
    {
        log.push_back("set " + describe(id, value));
        auto it = parameters.find(id);
        if (it == parameters.end())
            return;
        it->second.normalized = value;
        if (changed)
            changed(id, value);
    }
    bool beginEdit(uint32_t id) override { return record("begin " + std::to_string(id), id); }
    bool performEdit(uint32_t id, double value) override { return record("perform " + describe(id, value), id); }
    bool endEdit(uint32_t id) override { return record("end " + std::to_string(id), id); }
    bool getParameterNormalized(uint32_t id, double& value) const override
    {
        const auto it = parameters.find(id);
        if (it == parameters.end())
            return false;
        value = it->second.normalized;
        return true;
    }
    bool getParameterPlain(uint32_t id, double& value) const override
    {
        const auto it = parameters.find(id);
        if (it == parameters.end())
            return false;
        const Parameter& p = it->second;
        value = p.steps > 0 ? std::min(double(p.steps), std::floor(p.normalized * (p.steps + 1)))
                            : p.minPlain + p.normalized * (p.maxPlain - p.minPlain);
        return true;
    }

    // The host-side edits only (begin, perform, end), in order.
    std::vector<std::string> hostEdits() const
    {
        std::vector<std::string> edits;
        for (const auto& entry : log)
            if (entry.rfind("set ", 0) != 0)
                edits.push_back(entry);
        return edits;
    }

    static std::string describe(uint32_t id, double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%u %g", id, value);
        return text;
    }

    std::map<uint32_t, Parameter> parameters;
    std::vector<std::string> log;
    std::function<void(uint32_t id, double normalized)> changed;

private:
    bool record(const std::string& entry, uint32_t id)
    {
        log.push_back(entry);
        return parameters.count(id) != 0;
    }
};
