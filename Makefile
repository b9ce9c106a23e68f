# The two set-up commands: `make play` builds and plays the game, `make test` builds and runs
# every test. Both install what is missing first.
BUILD ?= build
ASAN_BUILD ?= build-asan
RELEASE_BUILD ?= build-release
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCINECUBE_WERROR=ON

.PHONY: play test test-sanitize build-release test-release fuzz deps build bench format format-check clean

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/cinecube

test: build
	bash scripts/run-tests.sh $(BUILD)

test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja $(CMAKE_FLAGS) -DCINECUBE_SANITIZE=ON -DCINECUBE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	bash scripts/run-tests.sh $(ASAN_BUILD)

# The optimised configuration warns where the default one does not; CI keeps it clean.
build-release: deps
	cmake -S . -B $(RELEASE_BUILD) -G Ninja $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

test-release: build-release
	bash scripts/run-tests.sh $(RELEASE_BUILD)

# Each fuzzer of tests/fuzz runs FUZZ_SECONDS on its seed corpus; findings go to $(FUZZ_BUILD).
# Built by clang without -Werror: the engine's warnings are kept clean for GCC.
fuzz: deps
	rm -f $(FUZZ_BUILD)/CMakeCache.txt
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCINECUBE_FUZZ=ON \
	  -DCINECUBE_BUILD_TESTS=OFF -DCINECUBE_BUILD_BENCH=OFF
	for f in tests/fuzz/*Fuzz.cpp; do n=$$(basename $$f .cpp); \
	  cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $$n && \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$n && \
	  ./$(FUZZ_BUILD)/tests/fuzz/$$n -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=1024 \
	    -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus/$$n tests/fuzz/corpus/$$n || exit 1; \
	done

bench: build
	./$(BUILD)/bench/cinecube_bench

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(FUZZ_BUILD)
