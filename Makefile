# Quorvale: make run | make test
BUILD ?= build/release
SAN_BUILD ?= build/sanitize
FUZZ_BUILD ?= build/fuzz
# The sanitizer step covers the Qt window too: its tests take seconds under the sanitizers and
# building it adds about a minute and a half on two cores. SAN_GUI=OFF leaves it out.
SAN_GUI ?= ON
FUZZ_SECONDS ?= 60
SOAK_ROUNDS ?= 200
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Debian packages the build, the tests and the window need (the window's own sans-serif face,
# Liberation Sans, so its labels measure the same on every machine); the line before the last draws the
# icons, checks the desktop files and manual pages, and builds the Debian package (and measures
# the functions of the source for the size check); the last is the assistant's face detection.
PACKAGES := cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-tools-dev qt6-l10n-tools \
            qt6-image-formats-plugins libgl-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev \
            fonts-noto-cjk fonts-liberation qt6-translations-l10n xvfb xauth parallel \
            librsvg2-bin desktop-file-utils appstream man-db dpkg-dev universal-ctags \
            libopencv-dev opencv-data
# Of those, the ones installed without what they recommend (libopencv-dev would bring a Java
# runtime along).
LEAN_PACKAGES := libopencv-dev opencv-data

.PHONY: deps build test run package bench fuzz soak sanitize clean

deps:
	@missing=$$(for p in $(filter-out $(LEAN_PACKAGES),$(PACKAGES)); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	lean=$$(for p in $(LEAN_PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing$$lean" ]; then $(SUDO) apt-get update -qq; fi; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi; \
	if [ -n "$$lean" ]; then \
	  echo "Installing:" $$lean; \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$lean; \
	fi

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

run: build
	scripts/prepare-data-root.sh
	$(BUILD)/src/qtshell/quorvale

# A Debian package of the installed program, quorvale_<version>_<arch>.deb in $(BUILD).
package: build
	cd $(BUILD) && cpack -G DEB

# OpenCV is not built with the sanitizers: the assistant's rules and menu run there with the
# tests' colour-keyed detector, the OpenCV detector in the plain build. --cartoon runs there as
# the CTest test CartoonRun (BMP pictures, as there is no PNG writer; each photo fails for want
# of a detector) and, whole, in process as the OneCartoon tests.
sanitize: deps
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVALE_SANITIZE=ON -DQUORVALE_GUI=$(SAN_GUI) \
	  -DQUORVALE_OPENCV=OFF
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole road of a photograph SOAK_ROUNDS times in one process; prints memory after the first
# and the last round.
soak: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target test_batch
	QUORVALE_SOAK_ROUNDS=$(SOAK_ROUNDS) $(BUILD)/tests/test_batch --gtest_filter='Soak.*'

# Each libFuzzer target for FUZZ_SECONDS with AddressSanitizer and UndefinedBehaviorSanitizer;
# a crash stops here with the input saved in $(FUZZ_BUILD).
fuzz: PACKAGES += clang-14 libclang-rt-14-dev
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DQUORVALE_FUZZ=ON -DQUORVALE_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target bmp_decode_fuzzer picture_load_fuzzer canvas_fuzzer
	fuzz/run_bmp_fuzzer.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)
	fuzz/run_picture_fuzzer.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)
	fuzz/run_canvas_fuzzer.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVALE_BENCH=ON -DQUORVALE_TESTS=OFF
	cmake --build build/bench -j $(JOBS)
	for b in build/bench/bench/bench_*; do $$b; done

clean:
	rm -rf build
