#include "platform/system/VSystemInfo.h"

#include <pwd.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace vkit {

namespace {

// Reads a small text file of /proc or /etc, at most 64 KiB.
std::string ReadSmallFile(const char* inPath) {
  std::string text;
  if (FILE* f = std::fopen(inPath, "re")) {
    char buffer[4096];
    size_t n;
    while (text.size() < 65536 && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

sLONG8 TimevalToMs(const timeval& tv) { return sLONG8(tv.tv_sec) * 1000 + tv.tv_usec / 1000; }

}  // namespace

sLONG VSystemInfo::GetNumberOfProcessors() {
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? sLONG(n) : 1;
}

sLONG8 VSystemInfo::GetPhysicalMemSize() {
  long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  return pages > 0 && pageSize > 0 ? sLONG8(pages) * pageSize : 0;
}

sLONG8 VSystemInfo::GetFreeMemSize() {
  std::string text = ReadSmallFile("/proc/meminfo");
  size_t pos = text.find("MemAvailable:");
  if (pos == std::string::npos) return 0;
  unsigned long long kb = 0;
  if (std::sscanf(text.c_str() + pos, "MemAvailable: %llu", &kb) != 1) return 0;
  return kb > (unsigned long long)(LLONG_MAX / 1024) ? 0 : sLONG8(kb) * 1024;
}

void VSystemInfo::GetProcessTimes(sLONG8& outUserMs, sLONG8& outSystemMs) {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) {
    outUserMs = outSystemMs = 0;
    return;
  }
  outUserMs = TimevalToMs(usage.ru_utime);
  outSystemMs = TimevalToMs(usage.ru_stime);
}

sLONG8 VSystemInfo::GetUptimeMs() {
  double seconds = 0;
  std::string text = ReadSmallFile("/proc/uptime");
  if (std::sscanf(text.c_str(), "%lf", &seconds) != 1 || seconds < 0) return 0;
  return sLONG8(seconds * 1000);
}

void VSystemInfo::GetHostName(VString& outName) {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) name[0] = 0;
  outName.FromUTF8(name);
}

void VSystemInfo::GetLoginUserName(VString& outName) {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 && size < 1 << 20 ? size_t(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    outName.FromUTF8(found->pw_name);
    return;
  }
  const char* env = getenv("USER");
  outName.FromUTF8(env ? env : "");
}

void VSystemInfo::GetOSVersionString(VString& outText) {
  std::string result;
  std::string release = ReadSmallFile("/etc/os-release");
  size_t pos = release.find("PRETTY_NAME=");
  if (pos != std::string::npos && (pos == 0 || release[pos - 1] == '\n')) {
    size_t start = pos + std::strlen("PRETTY_NAME="), end = release.find('\n', start);
    std::string value = release.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    result = value;
  }
  utsname names{};
  if (uname(&names) == 0) {
    if (!result.empty()) result += ", ";
    result += std::string(names.sysname) + " " + names.release;
  }
  outText.FromUTF8(result);
}

}  // namespace vkit
