// Where a host enters the game: runs it to the end and returns the exit code.
int RunApplication();
