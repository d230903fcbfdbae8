# Two commands do everything on a fresh Debian machine (as root):
#   make demo   installs what is missing, builds, runs kalrun on a bundled example
#   make test   the same set-up, then every test
#   make sanitize  every test again in a build with ASan, UBSan and leak
#                  detection (build-asan; scripts/sanitize-tests)
#   make fuzz      each parser's libFuzzer program for FUZZ_RUNS executions
#                  (clang, build-fuzz; scripts/fuzz)
BUILD ?= build
JOBS ?= $(shell nproc)

FUZZ_RUNS ?= 1000000

.PHONY: all deps configure build demo test sanitize fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

demo: build
	cd examples && ../$(BUILD)/kalrun mulprod.mod mulprod.dat

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

sanitize: deps
	JOBS=$(JOBS) scripts/sanitize-tests

fuzz: deps
	JOBS=$(JOBS) scripts/fuzz $(FUZZ_RUNS)

clean:
	rm -rf $(BUILD)
