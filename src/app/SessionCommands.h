#pragma once
namespace qv {

// What the windows ask of the session that runs above them: the File and Edit menu items that
// act on the session. The session
// implements it and is handed to the windows when it starts; without one those items do nothing.
class SessionCommands {
public:
    virtual ~SessionCommands() = default;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void RecordSessionCommand() = 0;
    virtual void StopRecordingCommand() = 0;
    virtual void RunScriptCommand() = 0;
};

}  // namespace qv
