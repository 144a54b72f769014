# The two commands of the README: `make play` and `make test`. Both install what is missing first.
.PHONY: setup release debug play test bench clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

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
