// JSON parse and stringify: our value tree against simdjson's DOM on the same ~10 MB text.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <random>
#include <string>

#include "platform/bedrock/json/VJSONImporter.h"
#include "platform/bedrock/json/VJSONWriter.h"

namespace {

// Records with strings (some non-ASCII and escaped), integers, reals, Booleans, nulls and
// nested arrays and objects, until the text passes ~10 MB.
const std::string& Document() {
  static const std::string text = [] {
    std::mt19937 rng(42);
    std::string s = "[";
    const char* words[] = {"alpha", "beta", "gamma", "d\\u00e9lta", "\xC3\xA9t\xC3\xA9", "line\\nbreak", "q\\\"uote"};
    for (int i = 0; s.size() < (size_t(10) << 20); ++i) {
      if (i) s += ',';
      s += "{\"id\":" + std::to_string(i) + ",\"name\":\"" + words[rng() % 7] + " " + std::to_string(rng()) + "\"";
      s += ",\"price\":" + std::to_string(double(rng() % 100000) / 100.0);
      s += ",\"active\":" + std::string(rng() % 2 ? "true" : "false") + ",\"note\":null";
      s += ",\"tags\":[\"" + std::string(words[rng() % 7]) + "\",\"" + words[rng() % 7] + "\"]";
      s += ",\"matrix\":[[" + std::to_string(rng() % 1000) + "," + std::to_string(rng() % 1000) + "],[" +
           std::to_string(-int(rng() % 1000)) + ",1.5e-3]]";
      s += ",\"owner\":{\"first\":\"Ann\",\"last\":\"Lee\",\"age\":" + std::to_string(rng() % 90) + "}}";
    }
    s += "]";
    return s;
  }();
  return text;
}

void BM_json_parse_ours(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    vkit::VJSONValue v;
    if (vkit::VJSONImporter::ParseUTF8(text.data(), text.size(), v) != vkit::VE_OK) state.SkipWithError("parse");
    benchmark::DoNotOptimize(v);
    // The peer keeps its tree in a reused parser: freeing ours is not part of parsing.
    state.PauseTiming();
    v.SetUndefined();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * text.size()));
}

// Visits every value so that the peer does the same work as building a tree would read.
size_t Visit(simdjson::dom::element e) {
  switch (e.type()) {
    case simdjson::dom::element_type::ARRAY: {
      size_t n = 1;
      for (auto child : simdjson::dom::array(e)) n += Visit(child);
      return n;
    }
    case simdjson::dom::element_type::OBJECT: {
      size_t n = 1;
      for (auto field : simdjson::dom::object(e)) n += field.key.size() + Visit(field.value);
      return n;
    }
    case simdjson::dom::element_type::STRING: return std::string_view(e).size();
    case simdjson::dom::element_type::INT64: return size_t(int64_t(e)) & 1;
    case simdjson::dom::element_type::UINT64: return size_t(uint64_t(e)) & 1;
    case simdjson::dom::element_type::DOUBLE: return double(e) > 0;
    default: return 1;
  }
}

void BM_json_parse_peer(benchmark::State& state) {
  const std::string& text = Document();
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size(), true).get(root)) state.SkipWithError("parse");
    benchmark::DoNotOptimize(Visit(root));
  }
  state.SetBytesProcessed(int64_t(state.iterations() * text.size()));
}

void BM_json_stringify_ours(benchmark::State& state) {
  vkit::VJSONValue v;
  vkit::VJSONImporter::ParseUTF8(Document().data(), Document().size(), v);
  size_t bytes = 0;
  for (auto _ : state) {
    vkit::VString out;
    vkit::VJSONWriter writer;
    writer.StringifyValue(v, out);
    bytes = size_t(out.GetLength());
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}

void BM_json_stringify_peer(benchmark::State& state) {
  simdjson::dom::parser parser;
  simdjson::dom::element root = parser.parse(Document().data(), Document().size(), true).value();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out = simdjson::to_string(root);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}

}  // namespace

BENCHMARK(BM_json_parse_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_json_parse_peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_json_stringify_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_json_stringify_peer)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
