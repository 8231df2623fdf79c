#pragma once
// A desk process of the many-desks case: the bench executable started again with
// GISEMO_BENCH_DESK set runs loads on the given home instead of the benchmarks.
bool DeskChildRequested();
// Runs the child (the application object already made); its exit code.
int DeskChildMain();
