# The README's commands. Each one installs what is missing, configures and builds first.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all deps configure build play test bench sanitize fuzz format clean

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

# DESTDIR (from the environment or the command line) stages the install for packaging.
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

bench: build
	./scripts/bench.sh $(BUILD_DIR)

# The whole test suite under ASan + UBSan (build-sanitize); SANITIZE_TESTS=pattern for a part.
sanitize: deps
	JOBS=$(JOBS) ./scripts/sanitize.sh

# Every loader's fuzz target for FUZZ_SECONDS each (clang, build-fuzz).
fuzz: deps
	./scripts/fuzz.sh

format:
	find src tools tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
