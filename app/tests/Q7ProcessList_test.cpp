#include "ProcessTestSupport.h"

#include "app/processes/Q7ProcessQueries.h"
#include "platform/bedrock/json/VJSONWriter.h"
#include "platform/system/VProcessLauncher.h"

namespace q7test {

TEST_F(ProcessTest, ProcessListOfThreeFibersAndAThreadPassesJq) {
  for (const char* name : {"alpha", "beta", "gamma"}) Start(name, IdleUntilKilled);
  Start("", [](VQ7TaskConcrete* p) {
    while (!p->GetTask()->IsDying()) p->FreezeOrSleep(10);
  }, kStartFlag_Preemptive);
  HideQ7Task(2);
  RunUntil([] { return false; }, 30);  // every process has started

  VRefPtr<VJSONArray> list = CreateProcessesJSONArray();
  VString text;
  ASSERT_EQ(VJSONWriter().StringifyArray(list.Get(), text), VE_OK);

  const char* filter =
      "(map(select(.type == -39)) | length == 1 and (.[0] | has(\"number\") | not)) and "
      "(map(select(has(\"number\"))) as $p | "
      " ([$p[].number] | sort == [1,2,3,4]) and "
      " ([$p[] | select(.preemptive)] | length == 1) and "
      " ([$p[] | select(.preemptive)][0] | has(\"name\") | not) and "
      " ([$p[] | select(.name == \"beta\")][0].visible == false) and "
      " ([$p[] | select(.name == \"alpha\")][0] | .visible and .type == 4 and (.ID | type) == \"number\") and "
      " all($p[]; has(\"state\") and (.cpuUsage | type) == \"number\" and (.cpuTime >= 0)))";
  VProcessLauncher jq;
  jq.SetArguments({VString("jq"), VString("-e"), VString(filter)});
  jq.SetWaitTime(10000);
  ASSERT_EQ(jq.Start(), VE_OK);
  std::string json = text.ToUTF8();
  jq.WriteToChild(json.data(), json.size());
  sLONG status = jq.Shutdown();
  EXPECT_EQ(status, 0) << json << "\n" << jq.TakeStandardError();
  EXPECT_EQ(jq.TakeStandardOutput(), "true\n");
}

}  // namespace q7test
