// The framework's text and list rules, counting allocations:
// - a text resource is parsed once; a later request costs a search of the
//   loaded resources and one copy ("allocs" per request);
// - the pooled list (file specs, open-document requests) allocates once
//   per 64 nodes ("allocs_per_64_nodes" over inserting and removing).

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "Core/Foundation/LinkedList.h"
#include "Core/Foundation/StringResource.h"
#include "support/TestResources.h"

using namespace NSRavlin;

namespace {

// Entries 1 to 200 of one resource, each about 60 characters; requests
// cycle through them after the first has loaded it.
void BM_TextRequest(benchmark::State& state) {
  std::string source;
  for (int i = 1; i <= 200; ++i)
    source += std::to_string(i) + " {Entry " + std::to_string(i) + " of the text resource, as a dialog shows it} ";
  testsupport::InstallStringResource("RSTR", 1000, source);
  char text[kMaxResourceStringLength + 1];
  GetMaxedResourceString(401000001, text, kMaxResourceStringLength);
  uint64_t allocs = 0;
  int32_t index = 0;
  for (auto _ : state) {
    const benchalloc::CScope scope;
    GetMaxedResourceString(401000001 + index, text, kMaxResourceStringLength);
    allocs += scope.Count();
    benchmark::DoNotOptimize(text[0]);
    index = (index + 1) % 200;
  }
  state.counters["allocs"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TextRequest)->Unit(benchmark::kNanosecond);

// 640 values inserted at the tail and removed from the head again.
void BM_PooledListInsertRemove(benchmark::State& state) {
  static int values[640];
  CLinkedList<int*> list(64);
  uint64_t allocs = 0, nodes = 0;
  for (auto _ : state) {
    const benchalloc::CScope scope;
    for (int& v : values) list.InsertAtTail(&v);
    while (!list.IsEmpty()) benchmark::DoNotOptimize(list.RemoveHead());
    allocs += scope.Count();
    nodes += 640;
  }
  state.counters["allocs_per_64_nodes"] = static_cast<double>(allocs) * 64.0 / static_cast<double>(nodes);
  state.SetItemsProcessed(static_cast<int64_t>(nodes));
}
BENCHMARK(BM_PooledListInsertRemove)->Unit(benchmark::kMicrosecond);

// A fresh list that grows to 640 nodes: ten blocks of 64.
void BM_PooledListFirstFill(benchmark::State& state) {
  static int values[640];
  uint64_t allocs = 0, nodes = 0;
  for (auto _ : state) {
    CLinkedList<int*> list(64);
    const benchalloc::CScope scope;
    for (int& v : values) list.InsertAtTail(&v);
    allocs += scope.Count();
    nodes += 640;
  }
  state.counters["allocs_per_64_nodes"] = static_cast<double>(allocs) * 64.0 / static_cast<double>(nodes);
}
BENCHMARK(BM_PooledListFirstFill)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
