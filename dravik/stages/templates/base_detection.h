#pragma once
// What every detection stage of the handle is given after it is built.
class CLogger;

namespace Dravik {

class CSettings;

class CBaseDetection {
public:
    virtual ~CBaseDetection() = default;

    CLogger* logger = nullptr;           // the handle's, not owned
    const CSettings* settings = nullptr; // the handle's, not owned
};

} // namespace Dravik
