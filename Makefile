# The two entry points: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
# ON in CI: a warning fails the build.
DEEPCAVE_WERROR ?= OFF

# Configures a preset; a build folder made by another generator (Makefiles, before Ninja) is
# configured afresh, as CMake refuses to switch one in place.
configure = @if [ -f build/$(2)/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$$' build/$(2)/CMakeCache.txt; then \
	  echo "build/$(2): configured by another generator, configuring afresh"; rm -rf build/$(2)/CMakeCache.txt build/$(2)/CMakeFiles; fi; \
	cmake --preset $(1) -DDEEPCAVE_WERROR=$(DEEPCAVE_WERROR) >/dev/null

.PHONY: deps play test test-asan check-content package check-package build-release build-debug build-asan build-fuzz bench clean fuzz fuzz-smoke fuzz-seeds soak

deps:
	./scripts/install-deps.sh

build-release: deps
	$(call configure,release,release)
	cmake --build --preset release -j $(JOBS)

build-debug: deps
	$(call configure,debug,debug)
	cmake --build --preset debug -j $(JOBS)

# The game alone: the tests, benchmarks, soak and play bot are for developers and would double the build.
play: deps
	$(call configure,release,release)
	cmake --build --preset release -j $(JOBS) --target game
	./build/release/game $(ARGS)

test: build-debug
	ctest --preset debug -j $(JOBS)

# Every room and template loaded without playing; the problems, one a line, fail it.
check-content: build-debug
	./build/debug/game --check-content

# The .deb for players (build/package/deepcave_VERSION_ARCH.deb), built without tests or benchmarks
# and knowing no source tree; `check-package` unpacks it elsewhere and plays it.
package: deps
	$(call configure,package,package)
	cmake --build --preset package -j $(JOBS)
	cpack --preset package

check-package: package
	./scripts/check-package.sh

build-asan: deps
	$(call configure,asan,asan)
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

# Every benchmark once, then each ratio from five interleaved pairs of runs of its two sides
# (A B A B ...), judged by the median of the pairs' values: on a shared machine the load moves
# between two runs a minute apart. BENCH_ARGS adds arguments (a filter, --ratio_pairs=N). Exits 1
# naming each ratio over its target and each benchmark that failed.
bench: build-release
	./build/release/benchmarks $(BENCH_ARGS)

# Four libFuzzer targets with address and undefined-behaviour checks, all built with the fuzz
# preset: the save-file reader alone (savefile-fuzz, built from its few sources), the whole load
# path in a headless game (loadgame-fuzz), the content check's reading of rooms and templates
# (content-fuzz) and play of a fuzzed room or template with physics, sound and drawing (play-fuzz).
# `make fuzz` runs each for FUZZ_SECONDS on the committed seeds (new finds go to
# build/fuzz/finds/<target>); `make fuzz-smoke` is the short pass CI makes: every seed, then a few
# seconds of mutations each (play-fuzz 150 runs in all from a fixed seed, so the pass repeats).
FUZZ_SECONDS ?= 60
FUZZ_RUN = -timeout=5 -malloc_limit_mb=256 -rss_limit_mb=2048 -max_len=262144 -print_final_stats=1
FUZZ_GAME = build/fuzz/cmake
FUZZ_FINDS = build/fuzz/finds
# target:seeds:smoke options (commas between them), the seeds read-only, the finds kept in $(FUZZ_FINDS)/<target>
FUZZ_SMOKE = -max_total_time=5
PLAY_SMOKE = -seed=1,-runs=150
FUZZ_TARGETS = $(FUZZ_GAME)/savefile-fuzz:fuzz/corpus:$(FUZZ_SMOKE) $(FUZZ_GAME)/loadgame-fuzz:fuzz/game-corpus:$(FUZZ_SMOKE) \
  $(FUZZ_GAME)/content-fuzz:fuzz/content-corpus:$(FUZZ_SMOKE) $(FUZZ_GAME)/play-fuzz:fuzz/content-corpus:$(PLAY_SMOKE)

build-fuzz: deps
	$(call configure,fuzz,fuzz/cmake)
	cmake --build --preset fuzz -j $(JOBS)

fuzz: build-fuzz
	for t in $(FUZZ_TARGETS); do bin=$${t%%:*}; rest=$${t#*:}; seeds=$${rest%%:*}; finds=$(FUZZ_FINDS)/$$(basename $$bin); \
	  mkdir -p $$finds && $$bin $(FUZZ_RUN) -max_total_time=$(FUZZ_SECONDS) $$finds $$seeds || exit 1; done

fuzz-smoke: build-fuzz
	for t in $(FUZZ_TARGETS); do bin=$${t%%:*}; rest=$${t#*:}; seeds=$${rest%%:*}; smoke=build/fuzz/smoke/$$(basename $$bin); \
	  rm -rf $$smoke && mkdir -p $$smoke && \
	  $$bin $(FUZZ_RUN) $$(echo $${rest#*:} | tr , ' ') $$smoke $$seeds || exit 1; done

# Rewrites the seeds from code and the shipped content; commit the result when the writer's output
# or the content changes on purpose.
fuzz-seeds: build-fuzz
	$(FUZZ_GAME)/make-seeds fuzz/corpus
	$(FUZZ_GAME)/make-game-seeds fuzz/game-corpus
	rm -rf fuzz/content-corpus && mkdir -p fuzz/content-corpus
	for f in content/rooms/*.tmj; do { printf '\000'; cat "$$f"; } > "fuzz/content-corpus/room-$$(basename "$$f" .tmj | tr ' ' '-')"; done
	for f in content/Prefabs/*.json; do { printf '\001'; cat "$$f"; } > "fuzz/content-corpus/template-$$(basename "$$f" .json | tr ' ' '-')"; done

clean:
	rm -rf build
