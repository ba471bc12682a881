#include "batch/batch_main.h"

int main(int argc, char** argv) { return quarnel::batch::BatchMain(argc, argv); }
