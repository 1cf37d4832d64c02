# The two entry points: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)

.PHONY: deps play test build-release build-debug bench clean

deps:
	./scripts/install-deps.sh

build-release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build-debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

play: build-release
	./build/release/game $(ARGS)

test: build-debug
	ctest --preset debug -j $(JOBS)

bench: build-release
	./build/release/benchmarks

clean:
	rm -rf build
