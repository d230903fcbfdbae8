/^ [*+ ] /d
s/^( ! Number of (branches|fails) +: )[0-9]+/\1N/
s/^( ! Search completed, )[0-9]+ solutions?/\1N solutions/
