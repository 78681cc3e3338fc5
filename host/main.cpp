#include <QCoreApplication>

#include <cstdio>

// Until the window lands the host only proves that the library loads.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::puts("Dravik Finance: the window is not there yet.");
    return 0;
}
