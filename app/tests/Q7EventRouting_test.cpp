#include "ProcessTestSupport.h"

#include "app/processes/Q7EventRouting.h"

namespace q7test {

namespace {

VRefPtr<VQ7Event> Legacy(sWORD what, sLONG message = 0) {
  EventQ7Record r;
  r.what = what;
  r.message = message;
  return AdoptRef(new VQ7Event(r));
}

VRefPtr<VQ7Event> Mouse(sWORD what) {
  EventQ7Record r;
  r.what = what;
  return AdoptRef(new VQ7Event(kQ7Event_Mouse, 0, r));
}

}  // namespace

TEST(EventQueue, WheelAndBlockingKeyEventsCoalesce) {
  VQ7EventQueue queue;
  EventQ7Record r;
  auto wheel1 = AdoptRef(new VQ7Event(kQ7Event_Wheel, 0, r)), wheel2 = AdoptRef(new VQ7Event(kQ7Event_Wheel, 0, r));
  EXPECT_TRUE(addevent(&queue, wheel1.Get()));
  EXPECT_FALSE(addevent(&queue, wheel2.Get()));
  EXPECT_EQ(wheel2->GetRefCount(), 1);  // not added: still only the caller's
  auto key1 = AdoptRef(new VQ7Event(kQ7Event_Key, kQ7Subkind_KeyDown, r)), key2 = AdoptRef(new VQ7Event(kQ7Event_Key, 0, r));
  EXPECT_TRUE(addevent(&queue, key1.Get()));
  EXPECT_TRUE(addevent(&queue, key2.Get()));  // the queued key does not block
  key1->SetBlocksKeyEvents(true);
  EXPECT_FALSE(addevent(&queue, AdoptRef(new VQ7Event(kQ7Event_Key, 0, r)).Get()));
  EXPECT_TRUE(addevent(&queue, Legacy(kWhat_DragAndDrop).Get()));
  EXPECT_EQ(queue.GetCount(), 4);
}

TEST(EventQueue, OverflowDropsTheOldestDroppableEventOnly) {
  VQ7EventQueue queue;
  auto mouseDown = Mouse(kWhat_MouseDown);
  addevent(&queue, mouseDown.Get());
  for (int i = 0; i < 199; ++i) addevent(&queue, Legacy(kWhat_Update).Get());
  ASSERT_EQ(queue.GetCount(), 200);
  addevent(&queue, Legacy(kWhat_Update).Get());
  EXPECT_EQ(queue.GetCount(), 200);
  EXPECT_EQ(mouseDown->GetRefCount(), 1);  // dropped and released
  for (sLONG i = 0; i < queue.GetCount(); ++i) EXPECT_EQ(queue.GetAt(i)->GetWhat(), kWhat_Update);
  // Nothing droppable: the queue grows past its capacity.
  addevent(&queue, Legacy(kWhat_Update).Get());
  EXPECT_EQ(queue.GetCount(), 201);
}

TEST_F(ProcessTest, UpdatesPassBeforeMouseEventsAndClosedWindowsDropTheirEvents) {
  TestWindows windows;
  IQ7WindowServices::Set(&windows);
  sLONG n = Start("p", IdleUntilKilled);
  ASSERT_EQ(n, 1);

  auto down = Mouse(kWhat_MouseDown);
  ASSERT_TRUE(ProcessPostQ7Event(n, down.Get()));
  windows.fDirty = true;
  VRefPtr<VQ7Event> first = getevent(n, true);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetKind(), kQ7Event_Update);
  first->Execute();  // draws the window
  EXPECT_EQ(getevent(n, true).Get(), down.Get());

  // A legacy update record taken lets the next mouse event through while a window is dirty.
  windows.fDirty = true;
  ProcessPostEvent(EventQ7Record{kWhat_Update}, n);
  ProcessPostQ7Event(n, down.Get());
  EXPECT_EQ(getevent(n, true)->GetWhat(), kWhat_Update);
  EXPECT_EQ(getevent(n, true).Get(), down.Get());

  // Looking without removing twice gives the same event and leaves the queue as it was.
  windows.fDirty = false;
  ProcessPostEvent(EventQ7Record{kWhat_ToWindow, 9}, n);  // window 9 does not exist
  ProcessPostEvent(EventQ7Record{kWhat_ToWindow, 5}, n);
  VRefPtr<VQ7Event> peek1 = getevent(n, false), peek2 = getevent(n, false);
  EXPECT_EQ(peek1.Get(), peek2.Get());
  EXPECT_EQ(VQ7Scheduler::Get()->GetProcess(n)->fEventQueue->GetCount(), 2);
  VRefPtr<VQ7Event> taken = getevent(n, true);  // the one for the closed window is dropped
  EXPECT_EQ(taken->GetRecord().message, 5);
  EXPECT_FALSE(getevent(n, true));

  // A mouse-down over window 5 while another window holds the capture goes to that window.
  windows.fCapture = 8;
  sWORD part = -1;
  EXPECT_EQ(GetWindowTargetForEvent(down.Get(), &part), 8);
  EXPECT_EQ(part, 0);
  windows.fCapture = 0;
  EXPECT_EQ(GetWindowTargetForEvent(down.Get(), &part), 5);
  EXPECT_EQ(part, 3);
  EXPECT_FALSE(ProcessPostQ7Event(42, down.Get()));
  IQ7WindowServices::Set(nullptr);
}

TEST_F(ProcessTest, FrontProcessFollowsTheActiveWindow) {
  TestWindows windows;
  IQ7WindowServices::Set(&windows);
  Start("p", IdleUntilKilled);
  EXPECT_EQ(GetFrontProcessQ7(false), 1);
  setpriorityevent(1);
  EXPECT_EQ(getpriorityevent(), 1);
  GetQ7Task(1)->Abort();
  EXPECT_EQ(getpriorityevent(), -1);
  RunUntil([] { return CountActiveQ7Tasks() == 0; });
  EXPECT_EQ(frontProcess, -1);  // the front process ended
  IQ7WindowServices::Set(nullptr);
}

TEST_F(ProcessTest, RetainNextEventRunsHandledEventsAndReturnsTheOthers) {
  std::vector<OsType> got;
  std::atomic<bool> done{false};
  sLONG n = Start("events", [&](VQ7TaskConcrete* p) {
    while (got.size() < 2 && !p->GetTask()->IsDying())
      if (VRefPtr<VQ7Event> e = RetainNextQ7Event(5)) got.push_back(e->GetCommand());
    done = true;
  });
  scanprocess(true, true);
  ProcessPostQ7Event(n, VQ7Event::CreateCommand(FourCC("ApMB"), 0, 0).Get());
  ProcessPostQ7Event(n, VQ7Event::CreateCommand(FourCC("QUIT"), 0, 0).Get());
  ASSERT_TRUE(RunUntil([&] { return done.load(); }));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], FourCC("ApMB"));
  EXPECT_EQ(got[1], FourCC("QUIT"));
}

}  // namespace q7test
