/* The floor of a process start: a C program that does nothing. The command
   line's start is measured against it in the same run (bench/cli-process.sh). */
int main(void)
{
    return 0;
}
