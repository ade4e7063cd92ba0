# The two commands: `make run` sets up, builds and starts the editor;
# `make test` sets up, builds and runs every test.
PRESET ?= dev
JOBS ?= $(shell nproc)

.PHONY: run test deps configure build bench clean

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

clean:
	rm -rf build
