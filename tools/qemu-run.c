// qemu-run PROGRAM [ARGS...]: runs an arm64 PROGRAM under qemu-user so that it can start
// child processes.
//
// qemu-user 7.2 refuses clone() with CLONE_PIDFD (EINVAL), yet hands waitid(P_PIDFD) on to
// the kernel, which answers it. Qt's QProcess (forkfd) probes pidfd support with that waitid,
// then starts the child with clone(CLONE_VM | CLONE_VFORK | CLONE_PIDFD | SIGCHLD), and every
// start fails with "Resource error (fork failure)". Here waitid(P_PIDFD) is answered EINVAL,
// as a kernel older than 5.4 answers it: Qt then forks the classic way (SIGCHLD and
// waitid(P_PID)), which qemu emulates. The seccomp filter is inherited, so the programs the
// emulated one starts (qemu again, or host tools) see the same.
#define _GNU_SOURCE
#include <errno.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef QEMU
#define QEMU "/usr/bin/qemu-aarch64-static"
#endif
#if defined(__x86_64__)
#define HOST_ARCH AUDIT_ARCH_X86_64
#elif defined(__aarch64__)
#define HOST_ARCH AUDIT_ARCH_AARCH64
#else
#error "qemu-run: add this host's audit architecture"
#endif
#define P_PIDFD 3

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, HOST_ARCH, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_waitid, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        // The id type, an int: the low half of the first argument (little-endian hosts).
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, P_PIDFD, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EINVAL & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog prog = {sizeof filter / sizeof filter[0], filter};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0) {
        fprintf(stderr, "qemu-run: cannot install the seccomp filter: %s\n", strerror(errno));
        return 127;
    }
    char** args = calloc((size_t)argc + 1, sizeof *args);
    if (!args) return 127;
    args[0] = QEMU;
    for (int i = 1; i < argc; ++i)
        args[i] = argv[i];
    execv(QEMU, args);
    fprintf(stderr, "qemu-run: cannot run %s: %s\n", QEMU, strerror(errno));
    return 127;
}
