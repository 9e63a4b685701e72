// A program with nothing of its own: the build links one layer of the
// program into it whole, together with the layers that layer links, so that
// any reference from that layer to code outside them fails the link.
int main() { return 0; }
