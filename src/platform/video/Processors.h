#pragma once
// The processors this process may run on, at least one: a process pinned to
// some (taskset, a container's CPU set) has only those, however many the
// machine has. The writers count their threads from it: counted from the
// machine's, they ran more threads than processors, which only took turns.
int UsableProcessors();
