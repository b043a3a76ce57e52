// Never ends.
while (true) {
}
