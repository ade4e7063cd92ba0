# The two commands: `make run` sets up, builds and starts the editor;
# `make test` sets up, builds and runs every test.
PRESET ?= dev
JOBS ?= $(shell nproc)

.PHONY: run test tsan deps configure build bench clean

deps:
	@bash scripts/install-deps

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

run: build
	@bash scripts/run-editor build/$(PRESET)

bench: PRESET = dev
bench: build
	@for b in build/dev/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Cross-thread code (MIDI input, ring buffer, back ends) under ThreadSanitizer.
TSAN_TARGETS = test_Port_SysexStressTest test_Port_SysexAssemblyTest test_Port_LedBlinkDataTest \
  test_Port_JackLinkTest test_Port_SysexFrameTest test_MoreAPI_MIDIBackendTest \
  test_MoreAPI_MIDIPortTest test_MoreAPI_RtMidiBackendTest
tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS) --target $(TSAN_TARGETS)
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --preset tsan -R '^(Port|MoreAPI)\.'

clean:
	rm -rf build
