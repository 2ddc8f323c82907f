# Set-up and everyday commands. Each target installs the Debian packages it needs when they are
# missing (as root; otherwise it prints the apt-get line to run), configures and builds.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
WERROR ?= OFF
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

BUILD_PACKAGES := cmake g++ make pkg-config libfreetype-dev libpng-dev libdeflate-dev \
                  libhowardhinnant-date-dev tzdata
# clang-16: a consumer check compiles a program with clang against the installed package.
TEST_PACKAGES := libgtest-dev libgmock-dev libxml2-utils libxml2-dev librsvg2-bin pngcheck clang-16
BENCH_PACKAGES := libbenchmark-dev libcairo2-dev hyperfine time
FORMAT_PACKAGES := clang-format git
# llvm-16 brings llvm-symbolizer-16, which turns the sanitizers' traces into file and line.
FUZZ_PACKAGES := clang-16 libclang-rt-16-dev libxml2-dev llvm-16
LLVM_SYMBOLIZER ?= /usr/bin/llvm-symbolizer-16
# apt-get waits this long (seconds) for the package lock another apt holds.
APT_LOCK_TIMEOUT ?= 600
APT_GET = apt-get -o DPkg::Lock::Timeout=$(APT_LOCK_TIMEOUT)

# make fuzz: each fuzz target runs this long (seconds), starting from its seed corpus and the
# inputs collected by earlier runs, with a random seed. FUZZ_SEED=n fixes libFuzzer's seed and
# FUZZ_RUNS=n runs that many inputs in place of a time; with both, each target starts from its seed
# corpus alone and collects into a folder emptied first, so that a run repeats (CI does this: a
# finding there comes from the change, not from chance). render_chart, float_format and raster
# were measured to repeat exactly; the others drift by a few tenths of a per cent of coverage over
# a minute, from a source not found yet.
FUZZ_SECONDS ?= 60
FUZZ_SEED ?=
FUZZ_RUNS ?=
# A repeated run also needs the same addresses (values compared in the code steer the mutations)
# and no rereading of the corpus folder on a timer.
FUZZ_FIXED_ADDRESSES := $(shell setarch $$(uname -m) -R true > /dev/null 2>&1 && \
                          echo setarch $$(uname -m) -R)
FUZZ_TARGETS := render_chart render_bar_chart render_pie_chart float_format utf8_xml raster \
                png_compress zone_file
FUZZ_FLAGS ?=

.PHONY: all deps test-deps bench-deps build test examples bench fuzz fuzz-targets format \
        format-check clean

all: build

define install_packages
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null \
	  | grep -q '^install ok installed$$' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:" $$missing; \
	    $(APT_GET) update -qq && DEBIAN_FRONTEND=noninteractive $(APT_GET) install -y -qq $$missing; \
	  else \
	    echo "Missing packages; run: sudo $(APT_GET) update && sudo $(APT_GET) install -y" $$missing; \
	    exit 1; \
	  fi; \
	fi
endef

deps:
	$(call install_packages,$(BUILD_PACKAGES))

test-deps:
	$(call install_packages,$(BUILD_PACKAGES) $(TEST_PACKAGES))

bench-deps:
	$(call install_packages,$(BUILD_PACKAGES) $(TEST_PACKAGES) $(BENCH_PACKAGES))

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCHART_WERROR=$(WERROR) $(CMAKE_FLAGS)

# Every build passes the build type again, so `make test BUILD_TYPE=Debug` switches an existing
# build directory over.
build: test-deps $(BUILD_DIR)/CMakeCache.txt
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCHART_WERROR=$(WERROR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The library and the example programs only (not the tests), then runs them in build/examples/.
# Configuring still needs the test packages, as the build directory is the one `make test` uses.
examples: test-deps $(BUILD_DIR)/CMakeCache.txt
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCHART_WERROR=$(WERROR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) --target examples -j $(JOBS)

bench: bench-deps
	cmake -S . -B $(BUILD_DIR)-bench -DCMAKE_BUILD_TYPE=Release -DCHART_BUILD_BENCH=ON \
	  -DCHART_BUILD_TESTS=OFF -DCHART_BUILD_EXAMPLES=OFF
	cmake --build $(BUILD_DIR)-bench -j $(JOBS)
	cmake --build $(BUILD_DIR)-bench --target run_benchmarks

# The fuzz targets, built by clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer,
# each run for FUZZ_SECONDS. New inputs collect in $(BUILD_DIR)-fuzz/corpus/<target>; a crash, a
# leak, a timeout or a check that fails stops the run, and the input is written beside it.
fuzz:
	$(call install_packages,$(BUILD_PACKAGES) $(FUZZ_PACKAGES))
	cmake -S . -B $(BUILD_DIR)-fuzz -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCHART_BUILD_FUZZ=ON -DCHART_BUILD_TESTS=OFF -DCHART_BUILD_EXAMPLES=OFF
	cmake --build $(BUILD_DIR)-fuzz -j $(JOBS)
	@for t in $(FUZZ_TARGETS); do \
	  corpus=$(BUILD_DIR)-fuzz/corpus/$$t; \
	  launch=; repeat=; \
	  if [ -n "$(FUZZ_SEED)" ] && [ -n "$(FUZZ_RUNS)" ]; then \
	    corpus=$(BUILD_DIR)-fuzz/corpus-seed-$(FUZZ_SEED)/$$t; rm -rf $$corpus; \
	    launch="$(FUZZ_FIXED_ADDRESSES)"; repeat=-reload=0; \
	  fi; \
	  mkdir -p $$corpus || exit 1; \
	  echo "fuzzing $$t for $(if $(FUZZ_RUNS),$(FUZZ_RUNS) runs,$(FUZZ_SECONDS) s)$(if $(FUZZ_SEED), from seed $(FUZZ_SEED))"; \
	  TZ=UTC ASAN_SYMBOLIZER_PATH=$(LLVM_SYMBOLIZER) ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    $$launch $(BUILD_DIR)-fuzz/fuzz/fuzz_$$t $$repeat \
	    $(if $(FUZZ_RUNS),-runs=$(FUZZ_RUNS),-max_total_time=$(FUZZ_SECONDS)) \
	    $(if $(FUZZ_SEED),-seed=$(FUZZ_SEED)) -timeout=60 \
	    -rss_limit_mb=3072 -max_len=4096 -print_final_stats=1 \
	    -artifact_prefix=$(BUILD_DIR)-fuzz/$$t- $(FUZZ_FLAGS) \
	    $$corpus fuzz/corpus/$$t || exit 1; \
	done

# The fuzz targets, for CI's check that each gets its inputs.
fuzz-targets:
	@echo $(FUZZ_TARGETS)

# The C++ files git tracks; where git knows none (an unpacked archive, or no git at all), those of
# the source folders. clang-format is always given files (with none it would read standard input).
FORMAT_DIRS := include src tests examples bench fuzz
FORMAT_FILES = $(or $(shell git ls-files '*.cpp' '*.hpp' 2>/dev/null),\
  $(shell find $(FORMAT_DIRS) -name '*.cpp' -o -name '*.hpp' 2>/dev/null | LC_ALL=C sort))

define check_format_files
	@if [ -z "$(strip $(FORMAT_FILES))" ]; then \
	  echo "format: no C++ files found (git ls-files, or find in $(FORMAT_DIRS))" >&2; exit 1; \
	fi
endef

format:
	$(call install_packages,$(FORMAT_PACKAGES))
	$(call check_format_files)
	clang-format -i $(FORMAT_FILES) < /dev/null

format-check:
	$(call install_packages,$(FORMAT_PACKAGES))
	$(call check_format_files)
	clang-format --dry-run -Werror $(FORMAT_FILES) < /dev/null

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench $(BUILD_DIR)-fuzz
