// The language against Python 3 and Lua 5.4 on the same five micro-programs: each run is
// a whole program in a new process (ours through q7-methodrun, the peers through their
// interpreters), timed by the wall clock, and each run's printed result must equal the
// peer's. Pairs: BM_<program>_python_ours / _python_peer and BM_<program>_lua_ours /
// _lua_peer. The command programs (JSON parse and stringify of a 20 MB document, text
// search and replace) are compared with Python 3 only, from bench/peers.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/methodrun/MethodCatalogue.h"

extern char** environ;

namespace {

const char* const kPython = "/usr/bin/python3";
const char* const kLua = "lua5.4";

// A program's output beyond this is not kept: the programs print one line.
constexpr size_t kMaxOutput = 1 << 20;

// Runs argv[0] (found on PATH) and keeps its standard output; false when it cannot start
// or does not exit with 0.
bool RunProgram(const std::vector<std::string>& args, std::string& out) {
  out.clear();
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return false;
  }
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
    if (out.size() < kMaxOutput) out.append(buffer, size_t(n));
  }
  close(fds[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Words separated by single spaces (Python and Lua separate printed values differently).
std::string Words(const std::string& text) {
  std::istringstream in(text);
  std::string word, out;
  while (in >> word) out += (out.empty() ? "" : " ") + word;
  return out;
}

struct Program {
  const char* fName;
  std::vector<std::string> fCommands;  // the commands our version calls
  std::vector<std::string> fPrinted;   // the runner's variables that make the printed line
  bool fSixDecimals;                   // the peer prints a real with six decimals
  bool fOwnPeers = false;              // the Python peer is in bench/peers (no Lua peer)
};

const Program kPrograms[] = {
    {"loop_sum", {}, {"$0"}, false},
    {"real_arith", {}, {"$0"}, true},
    {"text_build", {"Length"}, {"$0"}, false},
    {"array_sort", {"ARRAY LONGINT", "SORT ARRAY"}, {"first", "middle", "last"}, false},
    {"fib", {}, {"$0"}, false},
    {"json_parse", {"JSON Parse", "String", "Length"}, {"textLength", "recordCount"}, false, true},
    {"json_stringify", {"JSON Parse", "JSON Stringify", "String", "Length"}, {"textLength"}, false, true},
    {"text_replace", {"Replace string", "Position", "Length"}, {"textLength", "foundAt"}, false, true},
};

std::string PeerFile(const Program& program, const char* peer) {
  const std::string folder = program.fOwnPeers ? Q7_BENCH_OWN_PEERS : Q7_BENCH_PEERS;
  return folder + "/" + program.fName + (peer == kLua ? ".lua" : ".py");
}

// Our version's printed line from the runner's "name = value" lines.
bool OurResult(const Program& program, const std::string& output, std::string& result) {
  std::map<std::string, std::string> values;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t eq = line.find(" = ");
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 3);
  }
  result.clear();
  for (const std::string& name : program.fPrinted) {
    auto it = values.find(name);
    if (it == values.end()) return false;
    std::string value = it->second;
    if (program.fSixDecimals) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.6f", std::strtod(value.c_str(), nullptr));
      value = buf;
    }
    result += (result.empty() ? "" : " ") + value;
  }
  return true;
}

std::string MethodsFolder() { return Q7_BENCH_METHODS; }

void BM_Ours(benchmark::State& state, const Program& program, const char* peer) {
  static const bool loaded = q7::methodrun::LoadCatalogue(Q7_RESOURCES_DIR);
  if (!loaded) return state.SkipWithError("cannot read the command catalogue");
  const std::vector<std::string> missing = q7::methodrun::CommandsNotAvailable(program.fCommands);
  if (!missing.empty()) {
    std::string names;
    for (const std::string& m : missing) names += (names.empty() ? "" : ", ") + m;
    return state.SkipWithError(("commands not available yet: " + names).c_str());
  }
  std::string expected;
  const std::string peerFile = PeerFile(program, peer);
  if (!RunProgram({peer, peerFile}, expected)) return state.SkipWithError(("cannot run " + peerFile).c_str());
  const std::vector<std::string> args = {Q7_METHODRUN, "--resources", Q7_RESOURCES_DIR,
                                         MethodsFolder() + "/" + program.fName + ".q7m", MethodsFolder() + "/Fib.q7m"};
  for (auto _ : state) {
    std::string output, result;
    if (!RunProgram(args, output)) return state.SkipWithError(("our program failed:\n" + output).c_str());
    if (!OurResult(program, output, result) || result != Words(expected)) {
      return state.SkipWithError(("wrong result: " + result + ", expected " + Words(expected)).c_str());
    }
  }
}

void BM_Peer(benchmark::State& state, const Program& program, const char* peer) {
  const std::string peerFile = PeerFile(program, peer);
  std::string first;
  if (!RunProgram({peer, peerFile}, first)) return state.SkipWithError(("cannot run " + peerFile).c_str());
  for (auto _ : state) {
    std::string output;
    if (!RunProgram({peer, peerFile}, output) || output != first) return state.SkipWithError("unsteady peer");
  }
}

int Register() {
  for (const Program& program : kPrograms) {
    for (const char* peer : {kPython, kLua}) {
      if (program.fOwnPeers && peer == kLua) continue;
      const std::string base = std::string("BM_") + program.fName + (peer == kLua ? "_lua" : "_python");
      benchmark::RegisterBenchmark((base + "_ours").c_str(), BM_Ours, program, peer)
          ->Iterations(3)
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((base + "_peer").c_str(), BM_Peer, program, peer)
          ->Iterations(3)
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  return 0;
}

const int gRegistered = Register();

}  // namespace

BENCHMARK_MAIN();
