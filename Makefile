# The two commands: `make run` sets up, builds and starts the editor;
# `make test` sets up, builds and runs every test.
PRESET ?= dev
JOBS ?= $(shell nproc)

.PHONY: run test tsan fuzz deps configure build bench bench-x clean pairing-model

deps:
	@bash scripts/install-deps

# Configures a build folder only when it has not been configured yet or the
# presets changed since; after that the build configures itself again when a
# CMakeLists.txt or cmake/ file changes. Configuring every time would cost
# seconds on every run. A folder set up with another generator than its
# preset names (an older checkout's Unix Makefiles) is set up afresh: CMake
# refuses to change the generator of a folder.
# The generator that a preset's own entry in CMakePresets.json names (empty
# where it names none: such a folder is not checked).
PRESET_GENERATOR = $(shell awk -v want='"$(1)"' \
  '$$1 == "\"name\":" && $$2 ~ "^" want { found = 1; next } \
   found && $$1 == "\"name\":" { exit } \
   found && $$1 == "\"generator\":" { sub(/^[^:]*: *"/, ""); sub(/".*/, ""); print; exit }' CMakePresets.json)
define configure_if_needed
	@generator='$(call PRESET_GENERATOR,$(1))'; \
	if [ -n "$$generator" ] && [ -f build/$(1)/CMakeCache.txt ] && \
	    ! grep -qxF "CMAKE_GENERATOR:INTERNAL=$$generator" build/$(1)/CMakeCache.txt; then \
	  echo "build/$(1) was set up with another generator: configuring it afresh"; \
	  rm -rf build/$(1)/CMakeCache.txt build/$(1)/CMakeFiles build/$(1)/.configured; \
	fi
	@if [ ! -f build/$(1)/CMakeCache.txt ] || [ ! -f build/$(1)/.configured ] || \
	    [ CMakePresets.json -nt build/$(1)/.configured ]; then \
	  cmake --preset $(1) && touch build/$(1)/.configured; \
	fi
endef

configure: deps
	$(call configure_if_needed,$(PRESET))

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# Only the editor with what it needs (its resource file and the tools that
# make it): the tests and benchmarks are `make test`'s and `make bench`'s.
run: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target quorvex-editor
	@bash scripts/run-editor build/$(PRESET)

# Every benchmark offscreen with the built resources, pinned to one core
# (BENCH_CORE, the last one unless given), each case repeated five times:
# the figures of docs/PERFORMANCE.md are the best repetitions. The editor's
# goals last, so that their table ends the output (they repeat their timed
# cases themselves; "; true" keeps the shell from running them in its own
# process, whose age would be their start-up).
BENCH_ENV = QT_QPA_PLATFORM=offscreen QUORVEX_RESOURCE_DIR=$(CURDIR)/build/dev/resources
BENCH_CORE ?= $(shell echo $$(( $$(nproc) - 1 )))
BENCH_RUN = $(BENCH_ENV) taskset -c $(BENCH_CORE)
bench: PRESET = dev
bench: build
	@for b in build/dev/bench/bench_*; do \
	  case "$$b" in build/dev/bench/bench_editor_goals|build/dev/bench/bench_at_rest) continue;; esac; \
	  [ -x "$$b" ] && $(BENCH_RUN) "$$b" --benchmark_repetitions=5; \
	done; \
	$(BENCH_RUN) build/dev/bench/bench_editor_goals; true

# The editor at rest as a musician runs it: the real program under Xvfb
# (1600 x 1000, the xcb platform with MIT-SHM), four and then 60 patch
# windows, resident memory and processor time over 20 s after 20 s of
# settling each (about two minutes in all). Not pinned: the X server and the editor each take a core.
bench-x: configure
	cmake --build --preset dev -j $(JOBS) --target bench_at_rest
	build/dev/bench/bench_at_rest

# Cross-thread code (MIDI input, ring buffer, back ends) under ThreadSanitizer.
TSAN_TARGETS = test_Port_SysexStressTest test_Port_SysexAssemblyTest test_Port_LedBlinkDataTest \
  test_Port_JackLinkTest test_Port_SysexFrameTest test_MoreAPI_MIDIBackendTest \
  test_MoreAPI_MIDIPortTest test_MoreAPI_RtMidiBackendTest \
  test_Port_SynthPortTest test_Port_PortManagerTest
# The CTest names of those targets (test_Area_Name is Area.Name).
TSAN_TESTS = $(shell echo $(TSAN_TARGETS) | sed -E 's/test_([A-Za-z]+)_/\1./g; s/ +/|/g')
# Its resource file is written by the tools of the asan build.
tsan: deps
	$(call configure_if_needed,asan)
	cmake --build --preset asan -j $(JOBS) --target quorvex-rescomp quorvex-imagegen
	$(call configure_if_needed,tsan)
	cmake --build --preset tsan -j $(JOBS) --target quorvex_resources $(TSAN_TARGETS)
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --preset tsan -R '^($(TSAN_TESTS))$$'

# The link's pairing model test with a million seeded random histories
# (the test suite runs 4,000: under the sanitizers of CI they take some
# 15 s on one processor), in four processes of a
# quarter each.
PAIRING_HISTORIES ?= 1000000
pairing-model: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target quorvex_resources test_Port_SynthPortPairingTest
	@n=$$(( $(PAIRING_HISTORIES) / 4 )); pids=; for part in 0 1 2 3; do \
	  QT_QPA_PLATFORM=offscreen QUORVEX_RESOURCE_DIR=$(CURDIR)/build/$(PRESET)/resources \
	  QUORVEX_PAIRING_HISTORIES=$$n QUORVEX_PAIRING_FIRST_SEED=$$(( 1 + part * n )) \
	  build/$(PRESET)/tests/test_Port_SynthPortPairingTest --gtest_filter='*RandomHistories*' & \
	  pids="$$pids $$!"; \
	done; status=0; for pid in $$pids; do wait $$pid || status=1; done; exit $$status

# Coverage-guided fuzzing (clang, libFuzzer): every target in fuzz/ for
# FUZZ_SECONDS each, starting from its seeds in fuzz/corpus/<target>.
FUZZ_SECONDS ?= 60
# They are built in the asan build folder: its libraries carry the fuzzer's
# coverage hooks.
fuzz: deps
	$(call configure_if_needed,asan)
	cmake --build --preset asan -j $(JOBS) --target fuzz_targets
	@bash fuzz/run-targets $(FUZZ_SECONDS)

clean:
	rm -rf build
