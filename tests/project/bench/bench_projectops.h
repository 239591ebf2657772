#pragma once
// The project operations' part of bench_project: whole operations on a project of 60,000 string-table
// entries over 50 files, each beside the store pass it runs. Returns 0 when every operation ran.
int BenchProjectOperations();
