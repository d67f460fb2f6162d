/* Gives the topic name arrival_page its number, 100. */
#define arrival_page 100
