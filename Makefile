# The two entry points: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)

.PHONY: deps play test test-asan check-content build-release build-debug build-asan bench clean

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

# Every room and template loaded without playing; the problems, one a line, fail it.
check-content: build-debug
	./build/debug/game --check-content

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer; the first report fails it.
test-asan: build-asan
	ctest --preset asan -j $(JOBS)

bench: build-release
	./build/release/benchmarks

clean:
	rm -rf build
