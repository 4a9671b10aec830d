# Set-up, build, run and test on Debian 12. `make run` starts the program, `make test` runs every test.

BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# What the build, the tests and the program need from Debian.
PACKAGES := cmake ninja-build g++ pkg-config lld \
	qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc libqt6sql6-psql tdsodbc \
	qt6-charts-dev qt6-tools-dev qt6-documentation-tools libqt6opengl6-dev libgl-dev qt6-image-formats-plugins qt6-svg-dev libemf2svg-dev libwmf-dev \
	libsqlite3-dev libfreexl-dev libminizip-dev libxlsxwriter-dev libzint-dev libzbar-dev libbenchmark-dev sqlite3 poppler-utils \
	fonts-noto-cjk fonts-dejavu-core qt6-translations-l10n

.PHONY: deps configure build run test test-pg bench deb deb-check sanitize clean

# $(call install_missing,PACKAGES): installs those of the Debian packages that are missing.
define install_missing
@missing=$$(for p in $(1); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update -q && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

# No compiler cache: nearly every file uses a precompiled header, which ccache cannot cache here, and the
# lookups of the misses made a fresh build a quarter slower.

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD)

run: build
	$(BUILD)/bin/lanshi

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

# The tests of the core again, each against a database of its own on a private PostgreSQL server that runs
# for the while in a temporary folder (tools/pg_test_server.sh); tests of what only the embedded database has
# skip themselves.
PG_PACKAGES := postgresql
PG_DIR ?= /tmp/lanshi-pg-test

test-pg: build
	$(call install_missing,$(PG_PACKAGES))
	rm -rf $(PG_DIR)
	settings=$$(tools/pg_test_server.sh start $(PG_DIR)) && \
	cd $(BUILD) && LANSHI_TEST_PG="$$settings" QT_QPA_PLATFORM=offscreen ctest --output-on-failure -L core -j2; \
	status=$$?; cd $(CURDIR) && tools/pg_test_server.sh stop $(PG_DIR); rm -rf $(PG_DIR); exit $$status

bench: build
	cd $(BUILD) && bin/bench_recordset && bin/bench_depreciation && bin/bench_report && bin/bench_export && bin/bench_import && bin/bench_backup && bin/bench_stocktake

# The Debian package lanshi_<version>_<arch>.deb in the build folder (cmake/packaging.cmake says what it holds);
# dpkg-shlibdeps and file read its dependencies from the programs.
DEB_PACKAGES := dpkg-dev file

deb: build
	$(call install_missing,$(DEB_PACKAGES))
	cd $(BUILD) && cpack -G DEB

# The package checked without installing it: its file list, the programs run from an unpacked copy, the menu
# entry, the manual pages and lintian (which fails it on errors only).
deb-check: deb
	tools/check_deb.sh $(BUILD)

# Every target built with AddressSanitizer and UndefinedBehaviorSanitizer into its own folder, then every
# test run there; the first error stops its test with a stack. -O1 keeps the run fast, Debug keeps Q_ASSERT, and
# line tables alone (-g1) are all the stacks need.
# Leaks are checked too: what Qt and fontconfig keep until exit is still reachable, so no test reports it.
SANITIZE_BUILD ?= build-asan
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
		-DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DLANSHI_SANITIZE=ON -DLANSHI_BUILD_BENCH=OFF
	cmake --build $(SANITIZE_BUILD)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen $(SANITIZE_ENV) ctest --output-on-failure -j2

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
