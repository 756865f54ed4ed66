#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::fputs("Il menu principale non è in esecuzione\n"
               "Questo programma non può essere eseguito autonomamente\n",
               stderr);
    return 1;
}
