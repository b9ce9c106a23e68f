# The two set-up commands: `make play` builds and plays the game, `make test` builds and runs
# every test. Both install what is missing first.
BUILD ?= build
ASAN_BUILD ?= build-asan
RELEASE_BUILD ?= build-release
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCINECUBE_WERROR=ON

.PHONY: play test test-sanitize build-release test-release soak fuzz deps build bench format format-check clean contact-sheets server bench-server screenshots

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

# The long soak run: SOAK_GAMES whole games in one application (CI plays 20 of them).
SOAK_GAMES ?= 200
soak: build
	CINECUBE_SOAK_GAMES=$(SOAK_GAMES) ./$(BUILD)/tests/play_tests --gtest_filter='SoakTest.*'

# A throwaway PostgreSQL cluster under the build folder and cinecube-server on 127.0.0.1:8080.
server: build
	bash scripts/server-local.sh $(BUILD) 8080

# The libFuzzer harnesses (clang), each run for FUZZ_SECONDS from the seeds in tests/fuzz.
fuzz: deps
	bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(JOBS)

bench: build
	./$(BUILD)/bench/cinecube_bench

# Load on cinecube-server: submissions per second, latency, ranks and pages at 10 M entries.
bench-server: build
	./$(BUILD)/bench/cinecube_server_bench

# Contact sheets of the sample catalogue under docs/catalogue, for review.
contact-sheets: build
	cmake --build $(BUILD) --target catalogue_contact_sheets

# A picture of every screen under docs/screens, from one walk through the game in a real window
# (a virtual display when there is none).
screenshots: build
	bash scripts/screenshots.sh $(BUILD) docs/screens

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(FUZZ_BUILD)
