/* The floor under any library: the CPU time of handing one frame's bytes to
 * the kernel with one write, to /dev/null or, given "-", to standard output
 * (a pseudo-terminal, say, where the kernel's own terminal work is the larger
 * part). Prints median and minimum in nanoseconds as JSON on standard error
 * when writing frames to standard output, on standard output otherwise.
 *
 *     write_floor FRAME-FILE ITERATIONS [-]
 */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static long long now_ns(void) {
    struct timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static int compare(const void* a, const void* b) {
    long long x = *(const long long*)a, y = *(const long long*)b;
    return (x > y) - (x < y);
}

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 4 && argv[3][0] == '-' && argv[3][1] == 0)) {
        fprintf(stderr, "usage: %s FRAME-FILE ITERATIONS [-]\n", argv[0]);
        return 2;
    }
    FILE* in = fopen(argv[1], "rb");
    if (!in) {
        perror(argv[1]);
        return 1;
    }
    static char frame[1 << 22];
    size_t length = fread(frame, 1, sizeof frame, in);
    fclose(in);
    int n = atoi(argv[2]);
    if (n < 1) n = 1;
    int to_stdout = argc == 4;
    int out = to_stdout ? 1 : open("/dev/null", O_WRONLY);
    if (out < 0) {
        perror("/dev/null");
        return 1;
    }
    long long* times = malloc(sizeof(long long) * (size_t)n);
    if (!times) return 1;
    for (int i = 0; i < n; ++i) {
        long long start = now_ns();
        size_t done = 0;
        while (done < length) {
            ssize_t n_written = write(out, frame + done, length - done);
            if (n_written <= 0) {
                perror("write");
                return 1;
            }
            done += (size_t)n_written;
        }
        times[i] = now_ns() - start;
    }
    qsort(times, (size_t)n, sizeof times[0], compare);
    fprintf(to_stdout ? stderr : stdout,
            "{\"bytes\": %zu, \"median_ns\": %lld, \"min_ns\": %lld}\n", length, times[n / 2],
            times[0]);
    free(times);
    if (!to_stdout) close(out);
    return 0;
}
