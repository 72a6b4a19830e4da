#pragma once

#include <string>
#include <vector>

// The switches of the command line that another program (the floater) starts
// Quorvan with: "-favorite CODE" and "-news ID" are stored for the main
// scene to open. A switch must match exactly, case included, and be followed
// by its value; anything else is ignored. The walk starts at the program's
// own path.
void readStartArguments(const std::vector<std::string>& arguments);

// The program's classes register into the neighbour slots of the classes
// they serve, before the application starts. The start-up check calls it
// as the entry does.
void installNeighbours();

// The main program: one copy per user (a second start brings the running
// copy's window forward, says so in a box and ends with 0), the arguments,
// then the application's run loop, whose result is the exit status.
int quorvanMain(int argc, char** argv);
