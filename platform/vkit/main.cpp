// The entry point of every window program: the program itself starts in
// AppMain.
#include "vkit/vapp.h"

int main(int argc, char **argv)
{
    return vkit::runApplication(argc, argv);
}
