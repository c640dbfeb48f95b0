# The README's commands. Each one installs what is missing, configures and builds first.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all deps configure build play test playthrough bench soak sanitize sanitize-quick fuzz format clean

all: build

deps:
	@./scripts/install-deps.sh

# Configuring again is quick and picks up folders that appeared since the last run.
configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	./scripts/play.sh $(BUILD_DIR)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Only the whole story played on screen by the player bot, from a new game to the ending.
playthrough: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -L playthrough

# DESTDIR (from the environment or the command line) stages the install for packaging.
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

bench: build
	cmake --build $(BUILD_DIR) -j $(JOBS) --target fogtalk_benchmarks
	./scripts/bench.sh $(BUILD_DIR)

# The story played on screen at the real pace, killed at random moments (SOAK_KILLS, 200 by
# default; SOAK_SEED) and restarted on the same data folder each time; prints its figures.
soak: build
	$(BUILD_DIR)/bin/fogtalk-soak --work $(BUILD_DIR)/soak --story tests/story/story.cli \
		--pace 真实 --keep-going $(if $(SOAK_KILLS),--kills $(SOAK_KILLS)) $(if $(SOAK_SEED),--seed $(SOAK_SEED))

# The whole test suite under ASan + UBSan (build-sanitize); SANITIZE_TESTS=pattern for a part.
sanitize: deps
	JOBS=$(JOBS) ./scripts/sanitize.sh

# The loaders, the rules and the save tool under the sanitizers: what CI runs besides make test.
SANITIZE_QUICK_TARGETS = core_tests content_tests state_tests rules_tests platform_base_tests \
	save_tool_tests save_loader_replay envelope_replay content_records_replay story_parser_replay \
	save_fault_child save_fault_shim
sanitize-quick: deps
	JOBS=$(JOBS) SANITIZE_TARGETS="$(SANITIZE_QUICK_TARGETS)" \
	SANITIZE_TESTS="^(CoreTest|Cipher|Encrypt|Containers|Utils|Content|Chapter|DialogSheet|Sentence|IdLayout|GameData|GameplayConfig|Fixture|GameState|NewGame|UserId|ChatState|SaveFiles|SaveCrash|SaveRecovery|SaveFault|DeviceId|Rules|Chat|Character|GameEvent|Guide|Item|Player|Story|Pace|Messenger|Logger|Timer|Clock|Resources|DataFolder|Files|SaveTool|FuzzReplay\.(save_loader|envelope|content_records|story_parser))" \
	./scripts/sanitize.sh

# Every loader's fuzz target for FUZZ_SECONDS each (clang, build-fuzz).
fuzz: deps
	./scripts/fuzz.sh

format:
	find src tools tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
