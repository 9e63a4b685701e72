// The benchmark's floor: the least a curses program can do for the same
// screen. Paints 2000 coloured cells, then waits for one key and ends.

#include <curses.h>

#include <clocale>

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    cbreak();
    noecho();
    start_color();
    for (short pair = 1; pair < 64; ++pair) init_pair(pair, pair % 8, pair / 8);
    curs_set(0);
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 80; ++column) {
            const short pair = static_cast<short>(1 + (row * 80 + column) % 63);
            mvaddch(row, column, static_cast<chtype>('A' + column % 26) | COLOR_PAIR(pair));
        }
    refresh();
    getch();
    endwin();
    return 0;
}
