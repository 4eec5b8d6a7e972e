// An event of a process's queue: a mouse, key, wheel, window-update or command event, or a
// legacy event record posted as such (kind 0). Executing it runs DoExecute once.
#pragma once

#include "app/processes/IQ7WindowServices.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

// The legacy event record.
struct EventQ7Record {
  vkit::sWORD what = 0;
  vkit::sLONG message = 0;
  vkit::uLONG when = 0;
  Q7Point where;
  vkit::sWORD modifiers = 0;
};

// Kinds of events and legacy "what" values.
constexpr vkit::OsType kQ7Event_Mouse = vkit::FourCC("mEvt");
constexpr vkit::OsType kQ7Event_Key = vkit::FourCC("kEvt");
constexpr vkit::OsType kQ7Event_Wheel = vkit::FourCC("wEvt");
constexpr vkit::OsType kQ7Event_Update = vkit::FourCC("dEvt");
constexpr vkit::OsType kQ7Event_Command = vkit::FourCC("q7cm");
constexpr vkit::OsType kQ7Subkind_MouseUp = vkit::FourCC("mUpE");
constexpr vkit::OsType kQ7Subkind_KeyDown = vkit::FourCC("kDnE");
constexpr vkit::sWORD kWhat_MouseDown = 1;
constexpr vkit::sWORD kWhat_MouseUp = 2;
constexpr vkit::sWORD kWhat_KeyDown = 3;
constexpr vkit::sWORD kWhat_KeyUp = 4;
constexpr vkit::sWORD kWhat_AutoKey = 5;
constexpr vkit::sWORD kWhat_Update = 6;
constexpr vkit::sWORD kWhat_ToWindow = 38;
constexpr vkit::sWORD kWhat_Wheel = 39;
constexpr vkit::sWORD kWhat_DragAndDrop = 45;
constexpr vkit::sWORD kWhat_MouseUpForWindow = 47;

class VQ7Event : public vkit::VRefCountedObject {
 public:
  VQ7Event(vkit::OsType kind, vkit::OsType subkind, const EventQ7Record& record)
      : fKind(kind), fSubkind(subkind), fRecord(record) {}
  // A legacy record posted as such.
  explicit VQ7Event(const EventQ7Record& record) : VQ7Event(0, 0, record) {}
  // An application command for a process.
  static vkit::VRefPtr<VQ7Event> CreateCommand(vkit::OsType command, vkit::sWORD param16, vkit::sLONG param32,
                                               vkit::sLONG window = 0);

  vkit::OsType GetKind() const { return fKind; }
  vkit::OsType GetSubkind() const { return fSubkind; }
  const EventQ7Record& GetRecord() const { return fRecord; }
  vkit::sWORD GetWhat() const { return fRecord.what; }
  // The window of an update or command event (0: none).
  vkit::sLONG GetWindowNumber() const { return fWindow; }
  void SetWindowNumber(vkit::sLONG window) { fWindow = window; }
  // The key event's flag that keeps further key events out of the queue while it waits.
  bool GetBlocksKeyEvents() const { return fBlocksKeyEvents; }
  void SetBlocksKeyEvents(bool blocks) { fBlocksKeyEvents = blocks; }
  vkit::OsType GetCommand() const { return fCommand; }
  vkit::sWORD GetCommandParam16() const { return fParam16; }
  vkit::sLONG GetCommandParam32() const { return fParam32; }

  // Runs DoExecute the first time; answers whether the event was handled.
  bool Execute();

 protected:
  virtual bool DoExecute() { return false; }

 private:
  vkit::OsType fKind;
  vkit::OsType fSubkind;
  EventQ7Record fRecord;
  vkit::sLONG fWindow = 0;
  bool fBlocksKeyEvents = false;
  vkit::OsType fCommand = 0;
  vkit::sWORD fParam16 = 0;
  vkit::sLONG fParam32 = 0;
  bool fExecuted = false;
  bool fHandled = false;
};

}  // namespace q7
