/* Ties the topic name arrival_page to the page section-0001.html. */
arrival_page=section-0001.html
