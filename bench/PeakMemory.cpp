// quenfold-bench-peak FILE PROGRAM [ARGUMENT...]: runs PROGRAM and writes its
// peak resident memory in kilobytes to FILE; exits with its exit status.
//
// A process started straight from the bench counts the bench's own memory in
// its peak (Linux keeps the larger of the peaks before and after exec), so the
// program is started from this small process instead.

#include <cerrno>
#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: quenfold-bench-peak FILE PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const pid_t pid = fork();
    if (pid < 0)
        return 2;
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }
    if (FILE *file = std::fopen(argv[1], "w")) {
        std::fprintf(file, "%ld\n", usage.ru_maxrss);
        std::fclose(file);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
