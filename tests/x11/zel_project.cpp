// zel_project PROJECT.est WFDISC SITE ORIGIN: writes a ZelOrigin project on a
// database as New then Save in the window would (main shock: the first row).
#include <zelorigin/Session.h>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: zel_project PROJECT.est WFDISC SITE ORIGIN\n");
        return 2;
    }
    zel::Session session;
    zel::FlowResult r = session.NewProject(argv[1], argv[2], argv[3], argv[4], 0);
    if (r.ok)
        r = session.SaveProject();
    if (!r.ok) {
        std::fprintf(stderr, "zel_project: %s\n", r.error.c_str());
        return 1;
    }
    return 0;
}
