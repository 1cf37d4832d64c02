# The two entry points: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)

.PHONY: deps play test test-asan check-content package check-package build-release build-debug build-asan bench clean fuzz fuzz-smoke fuzz-seeds soak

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

# The .deb for players (build/package/deepcave_VERSION_ARCH.deb), built without tests or benchmarks
# and knowing no source tree; `check-package` unpacks it elsewhere and plays it.
package: deps
	cmake --preset package >/dev/null
	cmake --build --preset package -j $(JOBS)
	cpack --preset package

check-package: package
	./scripts/check-package.sh

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer; the first report fails it.
test-asan: build-asan
	ctest --preset asan -j $(JOBS)

# The real game played headless for SOAK_FRAMES by a random player seeded with SOAK_SEED, checked
# after every frame and every room load, then the door tour; SOAK_CONTENT picks the content folder
# (default: the shipped nine rooms).
SOAK_FRAMES ?= 100000
SOAK_SEED ?= 1
SOAK_CONTENT ?= content
soak: build-release
	./build/release/soak --frames $(SOAK_FRAMES) --seed $(SOAK_SEED) --content $(SOAK_CONTENT)
	./build/release/soak --tour --frames 100000 --content $(SOAK_CONTENT)

# Medians of three runs stand for each benchmark: one run on a shared machine is too noisy to judge
# a ratio by. Exits 1 naming each ratio over its target and each benchmark that failed.
bench: build-release
	./build/release/benchmarks --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

# The save-file reader under libFuzzer with address and undefined-behaviour checks. `make fuzz` runs
# for FUZZ_SECONDS on the committed seeds (new finds go to build/fuzz/corpus); `make fuzz-smoke` is
# the short pass CI makes.
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++
FUZZ_SOURCES = fuzz/SaveFileFuzz.cpp game/state/SaveFileFormat.cpp engine/formats/NrbfString.cpp engine/platform/AtomicFile.cpp
FUZZ_FLAGS = -std=c++20 -g -O1 -I. -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
FUZZ_RUN = -timeout=5 -malloc_limit_mb=256 -rss_limit_mb=2048 -max_len=262144 -print_final_stats=1

build/fuzz/savefile-fuzz: $(FUZZ_SOURCES) tests/game/state/SaveFileSupport.h game/state/SaveFileFormat.h game/state/SaveRecords.h engine/formats/NrbfString.h
	mkdir -p build/fuzz
	$(FUZZ_CXX) $(FUZZ_FLAGS) $(FUZZ_SOURCES) -o $@

fuzz: deps build/fuzz/savefile-fuzz
	mkdir -p build/fuzz/corpus
	./build/fuzz/savefile-fuzz $(FUZZ_RUN) -max_total_time=$(FUZZ_SECONDS) build/fuzz/corpus fuzz/corpus

fuzz-smoke: deps build/fuzz/savefile-fuzz
	./build/fuzz/savefile-fuzz $(FUZZ_RUN) -runs=0 fuzz/corpus
	mkdir -p build/fuzz/smoke && ./build/fuzz/savefile-fuzz $(FUZZ_RUN) -max_total_time=5 build/fuzz/smoke fuzz/corpus

# Rewrites the seeds from code; commit the result when the writer's output changes on purpose.
fuzz-seeds:
	mkdir -p build/fuzz
	g++ -std=c++20 -I. fuzz/MakeSeeds.cpp game/state/SaveFileFormat.cpp engine/formats/NrbfString.cpp engine/platform/AtomicFile.cpp -o build/fuzz/make-seeds
	./build/fuzz/make-seeds fuzz/corpus

clean:
	rm -rf build
