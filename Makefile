# Two commands do everything on a fresh Debian machine (as root):
#   make demo   installs what is missing, builds, runs kalrun on a bundled example
#   make test   the same set-up, then every test
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build demo test clean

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

clean:
	rm -rf $(BUILD)
