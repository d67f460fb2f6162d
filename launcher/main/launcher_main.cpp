// Placeholder until the launcher arrives.
int main()
{
    return 0;
}
