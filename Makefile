# The two commands of the README: `make play` and `make test`. Both install what is missing first.
# Plain `make` lists the targets.
.PHONY: help setup release debug play test bench clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

help:
	@echo "make play     build the release build and start the game (headless without a display)"
	@echo "make test     build with AddressSanitizer + UBSan and run every test"
	@echo "make bench    build the release build and print the benchmarks"
	@echo "make release  build the release build only (build/release)"
	@echo "make debug    build the sanitizer build only (build/debug-asan)"
	@echo "make setup    install the Debian packages that are missing"
	@echo "make clean    remove the build folders"
	@echo "Every build target runs setup first. JOBS=N sets the build's parallel jobs."

setup:
	@tools/setup

release: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

debug: setup
	@cmake --preset debug-asan >/dev/null
	@cmake --build --preset debug-asan -j $(JOBS)

play: release
	@tools/play build/release/app/vextral

test: debug
	@ctest --preset debug-asan

bench: release
	@for b in build/release/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf build
