// Never ends, and swallows whatever stops its inner loop.
for (;;) {
    try {
        for (;;) {
        }
    } catch (e) {
    }
}
